/*
 * Holds the vehicle save format to the standard binary formatter, in both directions. Sample
 * records are encoded here and by the reference program and compared byte for byte, then each side
 * reads the other's file, with JSON Lines as the common text form. Other tests read the bytes into
 * an nrbf graph, change classes, references or lengths there, and check that decoding tolerates or
 * refuses the result. Tests that need the reference skip themselves where it cannot run; the rest
 * use only this program's own codec.
 */
#include "economy/vehicle_save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "economy/reference_program.h"
#include "economy/vehicle_samples.h"
#include "platform/store/nrbf_reader.h"
#include "platform/store/nrbf_writer.h"

namespace {

using namespace economy;
namespace nrbf = platform::nrbf;
using reference::TempDir;

// Where two byte strings first differ, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    // For abc against abd the result is: first difference at byte 2: ours 99, reference 100 (sizes
    // 3 and 3).
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    if (i == a.size() && i == b.size()) {
        return "equal";
    }
    auto at = [&](const std::string& s) {
        // The cast keeps bytes from 0x80 up positive where char is signed. A string that stops
        // here shows as end, which is how a truncated result appears.
        return i < s.size() ? std::to_string(static_cast<unsigned char>(s[i])) : std::string("end");
    };
    return "first difference at byte " + std::to_string(i) + ": ours " + at(a) + ", reference " + at(b) +
           " (sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ")";
}

// Writes `vehicles` with the reference writer (with --share LIST when given) and returns the bytes.
std::string referenceWrite(const TempDir& dir, const VehicleInfoArray& vehicles,
                           const std::string& share = "") {
    // Counts across calls, so that several writes into one folder do not overwrite each other's
    // files.
    static int n = 0;
    std::string base = "ref" + std::to_string(n++);
    reference::writeFile(dir / (base + ".jsonl"), vehiclesToJsonLines(vehicles));
    std::vector<std::string> args = {"write", (dir / (base + ".jsonl")).string(),
                                     (dir / (base + ".dat")).string()};
    // The list names what the reference may store as one object when the values are equal, for
    // example names,stats.
    if (!share.empty()) {
        args.push_back("--share");
        args.push_back(share);
    }
    reference::Run r = reference::run(args);
    // A function that returns a value cannot use ASSERT, so a failure is only recorded and the
    // caller still gets whatever was written.
    EXPECT_EQ(r.status, 0) << r.err;
    return reference::readFile(dir / (base + ".dat"));
}

// Reads files with the reference reader; one JSON Lines text per file.
std::vector<std::string> referenceRead(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> args = {"read"};
    for (const auto& f : files) {
        args.push_back(f.string());
    }
    reference::Run r = reference::run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Starts with one text because the separator line stands between files: a, ---, b gives two
    // texts. A file with an empty array adds no lines, and its text stays empty without shifting
    // the others.
    std::vector<std::string> texts(1);
    std::size_t start = 0;
    while (start < r.out.size()) {
        std::size_t end = r.out.find('\n', start);
        // On a last line without a newline, end is npos and substr stops at the end of the output.
        std::string line = r.out.substr(start, end - start);
        start = end == std::string::npos ? r.out.size() : end + 1;
        if (line == "---") {
            texts.emplace_back();
        } else {
            texts.back() += line + "\n";
        }
    }
    return texts;
}

// For streams that must decode: a refusal fails the test with its message, and the empty array
// lets the caller go on.
VehicleInfoArray decodeOrFail(std::string_view bytes) {
    nrbf::Result<VehicleInfoArray> v = decodeVehicles(bytes);
    EXPECT_TRUE(v) << v.error().text();
    return v ? *v : VehicleInfoArray{};
}

TEST(VehicleSaveFile, ByteForByteAsTheStandardWriterBothWays) {
    NY_REQUIRE_REFERENCE();
    TempDir dir;
    std::vector<samples::Case> cases = samples::cases();
    std::vector<std::filesystem::path> ours;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const samples::Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string theirs = referenceWrite(dir, c.vehicles);
        std::string mine = encodeVehicles(c.vehicles);
        EXPECT_EQ(mine, theirs) << firstDifference(mine, theirs);
        // Our reader on the reference file, and the generic codec writing its graph back.
        EXPECT_TRUE(sameValues(decodeOrFail(theirs), c.vehicles));
        nrbf::Result<nrbf::Graph> g = nrbf::read(theirs);
        ASSERT_TRUE(g) << g.error().text();
        EXPECT_EQ(*nrbf::write(*g), theirs);
        // The files are collected so that one reference process can read them all after the loop.
        ours.push_back(dir / ("ours" + std::to_string(i) + ".dat"));
        reference::writeFile(ours.back(), mine);
    }
    // The reference reader on our files.
    std::vector<std::string> texts = referenceRead(ours);
    // Must hold before indexing, since texts and cases are matched by position.
    ASSERT_EQ(texts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(texts[i], vehiclesToJsonLines(cases[i].vehicles));
        JsonError error;
        // The reference's text also has to parse back into the same records, which covers the JSON
        // reader on names with escapes and on nulls.
        std::optional<VehicleInfoArray> back = vehiclesFromJsonLines(texts[i], &error);
        ASSERT_TRUE(back) << error.message;
        EXPECT_TRUE(sameValues(*back, cases[i].vehicles));
    }
}

TEST(VehicleSaveFile, RecordsAreLaidOutAsTheStandardWriterLaysThem) {
    // The null in the middle shows that an empty element uses up no object id.
    std::string bytes = encodeVehicles({samples::vehicle("Rally", 1), nullptr, samples::vehicle("Dune", 2)});
    nrbf::Result<nrbf::Graph> g = nrbf::read(bytes);
    ASSERT_TRUE(g) << g.error().text();
    // Ids go out in a fixed order: the array is 1, its library 2, then the elements, then what the
    // elements refer to.
    EXPECT_EQ(g->rootId, 1);
    EXPECT_EQ(g->headerId, -1);
    ASSERT_EQ(g->libraries.size(), 1u);
    EXPECT_EQ(g->libraries[0].id, 2);
    EXPECT_EQ(g->libraries[0].name, kRecordsLibrary);
    const nrbf::Object* root = g->root();
    EXPECT_EQ(root->length, 3);
    EXPECT_EQ(root->elementType, nrbf::MemberType::ofClass("VehicleInfo", 2));
    EXPECT_EQ(root->element(0).ref, 3);
    // Element 2 has id 4, directly after element 0 with id 3, as the null between them takes none.
    EXPECT_EQ(root->element(2).ref, 4);
    // Vehicle 3's name is string 5, its stats and equipment 6-15; vehicle 4's name 16, the rest 17-26.
    const nrbf::Object* first = g->find(3);
    EXPECT_EQ(first->cls->memberNames.size(), 15u);
    EXPECT_EQ(first->cls->memberNames[0], "VehicleName");
    EXPECT_EQ(first->cls->memberNames[14], "UpgradePrice");
    EXPECT_EQ(first->member("VehicleName")->ref, 5);
    EXPECT_EQ(first->member("speedValue")->ref, 6);
    EXPECT_EQ(first->member("turbo")->ref, 15);
    // Both vehicles share one class description, because the second record refers to the first
    // one's class and does not repeat the member list.
    EXPECT_EQ(g->find(4)->cls, first->cls);  // a ClassWithId record
    EXPECT_EQ(g->find(4)->member("VehicleName")->ref, 16);
    EXPECT_EQ(g->find(6)->cls->name, "UpgradalbeVehicleValue");
    EXPECT_EQ(g->find(14)->cls->name, "EquipteableVehicleValue");
    // The first record after the root's member references is vehicle 3's class record.
    EXPECT_EQ(static_cast<unsigned char>(bytes[first->offset]), 5);
    EXPECT_EQ(static_cast<unsigned char>(bytes[g->find(4)->offset]), 1);
    // Record type 11 ends the message, so nothing may follow it.
    EXPECT_EQ(bytes.back(), 11);
}

TEST(VehicleSaveFile, SharedNamesAndStatsLoadWithTheRightValues) {
    NY_REQUIRE_REFERENCE();
    TempDir dir;
    auto a = samples::vehicle("Twin", 1);
    auto b = samples::vehicle("Twin", 2);
    *b->speedValue = *a->speedValue;  // equal values: the reference shares them as one object
    *a->accelerationValue = *a->speedValue;
    *b->nos = *a->nos;
    auto c = samples::vehicle("Other", 3);
    // The last two vehicles are separate objects with equal values, so they become one only when
    // the reference is told to share vehicles.
    VehicleInfoArray vehicles = {a, b, c, samples::vehicle("Other", 3)};

    for (const std::string share : {"names", "stats", "vehicles", "names,stats,vehicles"}) {
        SCOPED_TRACE(share);
        std::string theirs = referenceWrite(dir, vehicles, share);
        nrbf::Result<nrbf::Graph> g = nrbf::read(theirs);
        ASSERT_TRUE(g) << g.error().text();
        VehicleInfoArray loaded = decodeOrFail(theirs);
        ASSERT_EQ(loaded.size(), 4u);
        EXPECT_TRUE(sameValues(loaded, vehicles));
        // The generic codec writes what it read back to the very same bytes.
        EXPECT_EQ(*nrbf::write(*g), theirs);

        std::size_t strings = 0;
        for (const nrbf::Object& o : g->objects()) {
            // The comparison adds 1 for each string object and 0 for anything else.
            strings += o.kind == nrbf::Object::Kind::String;
        }
        // "Twin" twice and "Other" twice; one slot fewer when the two "Other" vehicles are one.
        std::size_t expected = share.find("names") != std::string::npos ? 2 : share == "vehicles" ? 3 : 4;
        EXPECT_EQ(strings, expected);
        if (share.find("stats") != std::string::npos) {
            EXPECT_EQ(loaded[0]->speedValue, loaded[1]->speedValue);
            EXPECT_EQ(loaded[0]->speedValue, loaded[0]->accelerationValue);
            EXPECT_EQ(loaded[0]->nos, loaded[1]->nos);
            // The brake stats come from bases 12 and 22, so their values differ and sharing must
            // leave them apart.
            EXPECT_NE(loaded[0]->brakeValue, loaded[1]->brakeValue);
            // One object: a change through one vehicle is seen by the other, as in the game.
            loaded[0]->speedValue->currentValue = 99;
            EXPECT_EQ(loaded[1]->speedValue->currentValue, 99);
        } else {
            // Equal values are not enough: without sharing in the file, each vehicle must get a
            // stat of its own.
            EXPECT_NE(loaded[0]->speedValue, loaded[1]->speedValue);
        }
        if (share.find("vehicles") != std::string::npos) {
            EXPECT_EQ(loaded[2], loaded[3]);
        } else {
            EXPECT_NE(loaded[2], loaded[3]);
        }
        // Stats and records shared through shared_ptr are written shared again, byte for byte as
        // the reference; names are plain strings, so a shared name is written twice (same values).
        std::string again = encodeVehicles(decodeOrFail(theirs));
        // Names are left out of the byte comparison, because a name shared in the file comes back
        // as two separate strings.
        if (share.find("names") == std::string::npos) {
            EXPECT_EQ(again, theirs) << firstDifference(again, theirs);
        }
        // The bytes in again come from a new decode, so the 99 written into loaded above does not
        // disturb this comparison.
        EXPECT_TRUE(sameValues(decodeOrFail(again), vehicles));
    }
}

// Rewrites the class records of a reference file: members in reverse order, one unknown member
// of another type added to each class.
std::string reorderedWithUnknownMembers(const std::string& bytes) {
    nrbf::Result<nrbf::Graph> g = nrbf::read(bytes);
    EXPECT_TRUE(g);
    nrbf::Graph out;
    out.libraries = g->libraries;
    out.rootId = g->rootId;
    // Maps each old class to its changed copy, so objects that shared a class description still
    // share one and it is altered only once.
    std::unordered_map<const nrbf::ClassInfo*, std::shared_ptr<const nrbf::ClassInfo>> changed;
    for (nrbf::Object o : g->objects()) {
        if (o.kind == nrbf::Object::Kind::Class) {
            auto& cls = changed[o.cls.get()];
            if (!cls) {
                auto c = std::make_shared<nrbf::ClassInfo>(*o.cls);
                // Names and types are parallel lists, so both get the same reversal and the same
                // insertion. VehicleInfo then starts with UpgradePrice, Mileage, UpgradeNo.
                std::reverse(c->memberNames.begin(), c->memberNames.end());
                std::reverse(c->memberTypes.begin(), c->memberTypes.end());
                c->memberNames.insert(c->memberNames.begin() + 1, "Mileage");
                c->memberTypes.insert(c->memberTypes.begin() + 1,
                                      nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int64));
                cls = c;
            }
            // The values must follow the same two steps as the class above, or each would be read
            // under another member's name.
            std::reverse(o.values.begin(), o.values.end());
            o.values.insert(o.values.begin() + 1,
                            nrbf::Value::of({nrbf::PrimitiveType::Int64, 123456789012ull}));
            o.cls = cls;
        }
        // The copy keeps its id, so references from other objects still reach it.
        out.add(std::move(o));
    }
    nrbf::Result<std::string> written = nrbf::write(out);
    EXPECT_TRUE(written);
    return *written;
}

TEST(VehicleSaveFile, MembersAreTakenByName) {
    VehicleInfoArray vehicles = samples::garage(3);
    std::string changed = reorderedWithUnknownMembers(encodeVehicles(vehicles));
    nrbf::Result<nrbf::Graph> g = nrbf::read(changed);
    ASSERT_TRUE(g);
    // Confirms that the stream really was reordered; otherwise the comparison below would prove
    // nothing.
    EXPECT_EQ(g->find(3)->cls->memberNames.front(), "UpgradePrice");
    EXPECT_EQ(g->find(3)->cls->memberNames[1], "Mileage");
    EXPECT_TRUE(sameValues(decodeOrFail(changed), vehicles));

    if (reference::unavailable().empty()) {
        // The standard reader matches members by name too and skips the unknown one.
        TempDir dir;
        reference::writeFile(dir / "changed.dat", changed);
        std::vector<std::string> texts = referenceRead({dir / "changed.dat"});
        EXPECT_EQ(texts.at(0), vehiclesToJsonLines(vehicles));
    }
}

TEST(VehicleSaveFile, MissingMembersKeepTheirDefaults) {
    nrbf::Graph g = vehiclesToGraph({samples::vehicle("Short", 2)});
    nrbf::Graph out;
    out.libraries = g.libraries;
    for (nrbf::Object o : g.objects()) {
        if (o.kind == nrbf::Object::Kind::Class && o.cls->name == "VehicleInfo") {
            auto c = std::make_shared<nrbf::ClassInfo>(*o.cls);
            // Name, type and value are removed together, since the three lists run in parallel.
            c->memberNames.pop_back();  // no UpgradePrice
            c->memberTypes.pop_back();
            o.values.pop_back();
            o.cls = c;
        }
        out.add(std::move(o));
    }
    VehicleInfoArray loaded = decodeOrFail(*nrbf::write(out));
    ASSERT_EQ(loaded.size(), 1u);
    // The sample had 250 * 2 = 500 here, so 0 can only be the default of a new record.
    EXPECT_EQ(loaded[0]->UpgradePrice, 0);
    // The neighbouring member, now the last in the stream, still arrives with its value.
    EXPECT_EQ(loaded[0]->UpgradeNo, 2);
}

TEST(VehicleSaveFile, AMemberOfTheWrongTypeIsRefused) {
    nrbf::Graph g = vehiclesToGraph({samples::vehicle("Typed", 2)});
    nrbf::Graph out;
    out.libraries = g.libraries;
    for (nrbf::Object o : g.objects()) {
        if (o.kind == nrbf::Object::Kind::Class && o.cls->name == "VehicleInfo") {
            auto c = std::make_shared<nrbf::ClassInfo>(*o.cls);
            // Member 11 is Price. The class's type and the value's own type are changed together,
            // so the stream stays well formed and the refusal comes from the vehicle decoder.
            c->memberTypes[11] = nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int64);
            o.values[11].primitive.type = nrbf::PrimitiveType::Int64;
            o.cls = c;
        }
        out.add(std::move(o));
    }
    nrbf::Result<VehicleInfoArray> v = decodeVehicles(*nrbf::write(out));
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().kind, nrbf::ErrorKind::WrongShape);
    EXPECT_NE(v.error().text().find("member 'Price' of VehicleInfo object 3 is a Int64, not an Int32"),
              std::string::npos)
        << v.error().text();
    // The text has to begin with the byte position, so that a damaged spot can be found in the
    // file.
    EXPECT_EQ(v.error().text().rfind("byte ", 0), 0u);
}

TEST(VehicleSaveFile, ARootThatIsNotAnArrayOfVehicleInfoIsRefused) {
    NY_REQUIRE_REFERENCE();
    TempDir dir;
    for (const char* kind :
         {"vehicle", "stats", "objects", "ints", "strings", "string", "matrix", "jagged"}) {
        SCOPED_TRACE(kind);
        reference::Run r = reference::run({"write-other", kind, (dir / "other.dat").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string bytes = reference::readFile(dir / "other.dat");
        nrbf::Result<VehicleInfoArray> v = decodeVehicles(bytes);
        ASSERT_FALSE(v);
        // These two kinds are refused as unsupported, while the other roots can be read as graphs
        // and fail only because they are not vehicle arrays.
        if (std::string(kind) == "matrix" || std::string(kind) == "jagged") {
            EXPECT_EQ(v.error().kind, nrbf::ErrorKind::Unsupported) << v.error().text();
        } else {
            EXPECT_EQ(v.error().kind, nrbf::ErrorKind::WrongShape) << v.error().text();
            EXPECT_NE(v.error().message.find("not an array of VehicleInfo"), std::string::npos)
                << v.error().text();
            // Reading the plain graph succeeds, which separates a foreign but valid file from a
            // damaged one.
            EXPECT_TRUE(nrbf::read(bytes));  // a valid stream, just not ours
        }
    }
}

TEST(NrbfAgainstReference, OtherGraphsWriteBackByteForByte) {
    NY_REQUIRE_REFERENCE();
    TempDir dir;
    // "mixed": boxed Int32, Double, Char, Int64, Boolean, Byte and Decimal values, one string object
    // met three times (twice in a row), one vehicle met three times, runs of nulls.
    for (const char* kind : {"vehicle", "stats", "objects", "ints", "strings", "string", "mixed"}) {
        SCOPED_TRACE(kind);
        reference::Run r = reference::run({"write-other", kind, (dir / "other.dat").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string bytes = reference::readFile(dir / "other.dat");
        nrbf::Result<nrbf::Graph> g = nrbf::read(bytes);
        ASSERT_TRUE(g) << g.error().text();
        nrbf::Result<std::string> again = nrbf::write(*g);
        ASSERT_TRUE(again) << again.error().text();
        // Covers records that vehicle files do not use, so a change made to the codec for vehicles
        // alone can fail here.
        EXPECT_EQ(*again, bytes) << firstDifference(*again, bytes);
    }
}

TEST(VehicleSaveFile, ElementsAndStatsOfAnotherClassAreRefused) {
    nrbf::Graph g = vehiclesToGraph({samples::vehicle("Mixed", 1)});
    // Element 0 pointing at a stat object, then a stat member pointing at the vehicle itself.
    nrbf::Graph wrongElement;
    wrongElement.libraries = g.libraries;
    nrbf::Graph wrongStat;
    wrongStat.libraries = g.libraries;
    for (const nrbf::Object& o : g.objects()) {
        // Two copies, so that each graph gets a single wrong reference and neither refusal can
        // hide the other.
        nrbf::Object a = o, b = o;
        if (o.kind == nrbf::Object::Kind::Array) {
            // Follows element 0 to its vehicle and takes that vehicle's value 1, the speedValue
            // reference, so the array now points at a stat.
            a.items[0].value.ref = g.find(o.items[0].value.ref)->values[1].ref;
        }
        if (o.kind == nrbf::Object::Kind::Class && o.cls->name == "VehicleInfo") {
            b.values[2] = b.values[9];  // accelerationValue -> the nos object
        }
        wrongElement.add(a);
        wrongStat.add(b);
    }
    for (nrbf::Graph* bad : {&wrongElement, &wrongStat}) {
        // The graphs go straight to the conversion, so this checks its own class checks without
        // writing and reading bytes.
        nrbf::Result<VehicleInfoArray> v = graphToVehicles(*bad);
        ASSERT_FALSE(v);
        EXPECT_EQ(v.error().kind, nrbf::ErrorKind::WrongShape) << v.error().text();
    }
}

TEST(VehicleSaveFile, HostileFilesAreRefusedWithoutHugeAllocations) {
    std::string good = encodeVehicles(samples::garage(2));
    // Tries each shorter length, including zero; the stream has an end record, so even the loss of
    // the last byte must be noticed.
    for (std::size_t n = 0; n < good.size(); ++n) {
        nrbf::Result<VehicleInfoArray> v = decodeVehicles(std::string_view(good).substr(0, n));
        ASSERT_FALSE(v) << n;
    }
    // Every single byte changed to every few values: refused or loaded, never a crash.
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The additions wrap within a byte: 0x05 becomes 0x06, 0x84, 0x85 and 0x04. No result is
        // asserted, because a changed byte inside a name or a number can still decode.
        for (int delta : {1, 0x7f, 0x80, 0xff}) {
            std::string bad = good;
            bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) + delta);
            (void)decodeVehicles(bad);
        }
    }
}

TEST(VehicleSaveFile, AHugeArrayOfNullsIsRefusedBeforeAllocation) {
    nrbf::Graph g;
    g.libraries.push_back({2, std::string(kRecordsLibrary)});
    nrbf::Object root;
    root.kind = nrbf::Object::Kind::Array;
    root.id = 1;
    root.elementType = nrbf::MemberType::ofClass("VehicleInfo", 2);
    // The largest 32-bit length with no elements set. The missing elements are written as a run of
    // nulls, so a tiny file claims over two billion entries.
    root.length = 0x7fffffff;
    g.add(root);
    std::string bytes = *nrbf::write(g);
    EXPECT_LT(bytes.size(), 200u);
    nrbf::Result<VehicleInfoArray> v = decodeVehicles(bytes);
    ASSERT_FALSE(v);
    // The refusal must come from the claimed length, before memory for that many elements is
    // requested.
    EXPECT_EQ(v.error().kind, nrbf::ErrorKind::TooLarge);
    EXPECT_EQ(v.error().offset, 94u);  // the BinaryArray record, after header and library
}

TEST(VehicleSaveFile, SaveLoadAndDumpFiles) {
    TempDir dir;
    // Index 2 is the case with names in several scripts; a case inserted before it in
    // samples::cases() would change what is tested here.
    VehicleInfoArray vehicles = samples::cases()[2].vehicles;
    auto file = dir / kSaveFileName;
    ASSERT_EQ(saveSaveFile(file, vehicles), std::nullopt);
    // The file holds exactly the encoder's bytes, with nothing added around them.
    EXPECT_EQ(reference::readFile(file), encodeVehicles(vehicles));
    std::string why;
    std::optional<VehicleInfoArray> loaded = loadSaveFile(file, &why);
    ASSERT_TRUE(loaded) << why;
    EXPECT_TRUE(sameValues(*loaded, vehicles));

    std::ostringstream dump;
    ASSERT_EQ(dumpSaveFile(file, dump), std::nullopt);
    EXPECT_EQ(dump.str(), vehiclesToJsonLines(vehicles));

    // save write: JSON Lines to a file, replacing it whole.
    reference::writeFile(dir / "in.jsonl", vehiclesToJsonLines(samples::garage(2)));
    ASSERT_EQ(writeSaveFile(dir / "in.jsonl", file), std::nullopt);
    // Two vehicles replace six, so leftover bytes of the longer file would show up here.
    EXPECT_EQ(reference::readFile(file), encodeVehicles(samples::garage(2)));

    // A bad line leaves the file as it was and names the line.
    reference::writeFile(dir / "bad.jsonl", "null\n{\"VehicleName\":1}\n");
    std::optional<std::string> bad = writeSaveFile(dir / "bad.jsonl", file);
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->find("bad.jsonl: line 2: "), std::string::npos) << *bad;
    EXPECT_EQ(reference::readFile(file), encodeVehicles(samples::garage(2)));

    // Missing and damaged files: the message names the file, and the byte.
    std::optional<std::string> missing = dumpSaveFile(dir / "none.dat", dump);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("none.dat"), std::string::npos) << *missing;
    std::string damaged = encodeVehicles(vehicles);
    // Half of the stream is enough to start decoding but not to finish, so the message can name a
    // byte.
    damaged.resize(damaged.size() / 2);
    reference::writeFile(dir / "damaged.dat", damaged);
    EXPECT_FALSE(loadSaveFile(dir / "damaged.dat", &why));
    EXPECT_NE(why.find("damaged.dat: byte "), std::string::npos) << why;
}

}  // namespace
