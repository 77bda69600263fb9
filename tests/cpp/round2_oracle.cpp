// Reads doubles (native binary) from standard input and writes their round2
// values the same way: the tests compare them with the interpreter's own
// round(x, 2) over millions of values.
#include <morandel/round2.hpp>

#include <cstdio>
#include <vector>

int main() {
    std::vector<double> values(1 << 16);
    for (;;) {
        const std::size_t count = std::fread(values.data(), sizeof(double), values.size(), stdin);
        if (count == 0) {
            return 0;
        }
        for (std::size_t k = 0; k < count; ++k) {
            values[k] = morandel::round2(values[k]);
        }
        if (std::fwrite(values.data(), sizeof(double), count, stdout) != count) {
            return 1;
        }
    }
}
