// The engine's ini reader. Any file: every key found in it reads back as a trimmed,
// single-line text, and as an int only when the whole text is one (decimal or one "0x"
// hex prefix, an optional sign) that fits an int; otherwise the default comes back.
#include "FuzzInput.h"
#include "lpconfig.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// (section, key) of every "key=" line under a "[section]" line.
std::vector<std::pair<std::string, std::string>> keysOf(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
            section = trimmed(line.substr(1, line.find(']') - 1));
        else if (line.find('=') != std::string::npos)
            keys.emplace_back(section, trimmed(line.substr(0, line.find('='))));
        start = end + 1;
    }
    return keys;
}

// The documented number form, read independently of the reader.
bool wholeInt(const std::string& text, int* value)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    int base = 10;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > 1LL + INT_MAX)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return false;
    *value = int(signedValue);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a file name: the input lives in an anonymous in-memory file.
    const int fd = memfd_create("lpconfig", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    LpConfig* config = lp_config_new(path.c_str());
    close(fd);
    FUZZ_CHECK(config != nullptr, "a store for every file");

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [section, key] : keysOf(text)) {
        const char* value = lp_config_get_string(config, section.c_str(), key.c_str(), nullptr);
        if (!value)
            continue; // a line the reader skips, as one before any section
        const std::string stored(value);
        FUZZ_CHECK(stored.find('\n') == std::string::npos, "a value is one line");
        // A zero byte inside a value ends the text a caller sees; blanks before it stay.
        if (text.find('\0') == std::string::npos)
            FUZZ_CHECK(stored == trimmed(stored), "a value is trimmed");
        const int first = lp_config_get_int(config, section.c_str(), key.c_str(), 12345);
        const int second = lp_config_get_int(config, section.c_str(), key.c_str(), -54321);
        int expected = 0;
        if (wholeInt(stored, &expected))
            FUZZ_CHECK(first == expected && second == expected, "a whole number reads as itself");
        else
            FUZZ_CHECK(first == 12345 && second == -54321, "anything else reads as the default");
    }

    FuzzInput input(data, size);
    const int number = input.integer();
    lp_config_set_int(config, "fuzz", "n", number);
    FUZZ_CHECK(lp_config_get_int(config, "fuzz", "n", 0) == number, "a set int reads back");
    lp_config_destroy(config);
    return 0;
}
