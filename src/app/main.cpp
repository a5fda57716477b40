#include <cstdio>

int main() {
    std::fputs("nitroyard: not ready yet\n", stderr);
    return 2;
}
