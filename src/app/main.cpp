#include <cstdio>

int main(int, char*[]) {
    std::puts("skein: starting");
    return 0;
}
