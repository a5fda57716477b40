// Feeds arbitrary bytes to the save-file reader. Besides "no crash, no leak, no huge allocation"
// it checks that whatever the reader accepts the writer can write, that what the writer writes
// reads again and writes to the same bytes, and that accepted vehicle arrays survive a round trip.
//
//   fuzz_save -max_total_time=600 -rss_limit_mb=512 CORPUS_DIR
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "economy/vehicle_save_file.h"
#include "platform/store/nrbf_reader.h"
#include "platform/store/nrbf_writer.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_save: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace nrbf = platform::nrbf;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    nrbf::Result<nrbf::Graph> graph = nrbf::read(bytes);
    if (graph) {
        nrbf::Result<std::string> written = nrbf::write(*graph);
        if (!written) {
            broken("the writer refused a graph the reader accepted");
        }
        nrbf::Result<nrbf::Graph> again = nrbf::read(*written);
        if (!again) {
            broken("the reader refused what the writer wrote");
        }
        nrbf::Result<std::string> rewritten = nrbf::write(*again);
        if (!rewritten || *rewritten != *written) {
            broken("writing a graph twice gave different bytes");
        }
    }

    nrbf::Result<economy::VehicleInfoArray> vehicles = economy::decodeVehicles(bytes);
    if (vehicles) {
        std::string encoded = economy::encodeVehicles(*vehicles);
        nrbf::Result<economy::VehicleInfoArray> back = economy::decodeVehicles(encoded);
        if (!back || !economy::sameValues(*back, *vehicles)) {
            broken("an accepted vehicle array did not survive encode and decode");
        }
        std::string lines = economy::vehiclesToJsonLines(*vehicles);
        (void)economy::vehiclesFromJsonLines(lines, nullptr);
    }
    return 0;
}
