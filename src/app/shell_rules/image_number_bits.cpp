#include "app/shell_rules/image_number_bits.h"

#include "platform/log_line.h"

#include <bitset>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

std::vector<int> imageNumbers;

float imageNumbersToBits() {
    imageNumbers.insert(imageNumbers.end(), {6, 5, 4, 8});
    float sum = 0.0f;
    for (const int number : imageNumbers) {
        if (number >= 1 && number <= 10) {
            sum += std::ldexp(1.0f, number - 1);
        }
    }
    // Through 64 bits: the float may pass 2^32 after enough calls, which a direct conversion
    // to 32 bits could not hold.
    const std::bitset<32> bits(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
    std::string digits = bits.to_string();
    digits.assign(digits.rbegin(), digits.rend()); // bit 0 first
    logLine("Bits: ");
    std::cout << digits;
    return sum;
}
