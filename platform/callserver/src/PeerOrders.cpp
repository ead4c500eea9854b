/*
 * Reads order lines appended to a file, keeping a byte offset so that each call parses only the
 * whole lines added since.
 */
#include "PeerOrders.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr std::size_t kMarkNumbers = 11;

long long fileSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // 0 for a file that cannot be opened, so a file created later is read from its start.
    return file ? static_cast<long long>(file.tellg()) : 0;
}

bool parse(const std::string& line, PeerOrders::Order* order)
{
    std::istringstream words(line);
    PeerOrders::Order parsed;
    if (!(words >> parsed.verb))
        return false;
    int number = 0;
    while (words >> number)
        parsed.numbers.push_back(number);
    // A word that is not a number stops the loop before the end, so the line is rejected.
    if (!words.eof())
        return false;
    const bool bare = parsed.verb == "share" || parsed.verb == "unshare" || parsed.verb == "chair";
    const bool valid = bare ? parsed.numbers.empty()
                            : parsed.verb == "mark" && parsed.numbers.size() == kMarkNumbers;
    if (valid)
        *order = std::move(parsed);
    return valid;
}

} // namespace

PeerOrders::PeerOrders(std::string path)
    : m_path(std::move(path))
    , m_offset(fileSize(m_path))
{
}

std::vector<PeerOrders::Order> PeerOrders::take()
{
    std::vector<Order> orders;
    std::ifstream file(m_path, std::ios::binary);
    if (!file || !file.seekg(m_offset))
        return orders;
    std::string line;
    // Only whole lines: the rest of a line still being written is read next time.
    while (std::getline(file, line) && !file.eof()) {
        // The +1 counts the newline; a CRLF line's carriage return is still in line.size() here,
        // before it is stripped, so the offset lands on the next line's first byte.
        m_offset += static_cast<long long>(line.size()) + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Order order;
        if (parse(line, &order))
            orders.push_back(std::move(order));
    }
    return orders;
}
