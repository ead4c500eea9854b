#ifndef CALLSERVER_PEERORDERS_H
#define CALLSERVER_PEERORDERS_H

#include <string>
#include <vector>

// The orders a test gives the simulated peer from outside the program: lines appended to
// a file, read as they come. Lines that were there before the reader was made are not
// orders for it. The orders:
//   share    the peer starts sending the share stream
//   unshare  the peer stops sending it
//   chair    the chair passes to the peer
//   mark operateType lableType lableSize lableColor lineType leftUpX leftUpY rightDownX
//        rightDownY resolutionX resolutionY
//            the peer sends a screen mark
class PeerOrders
{
public:
    struct Order
    {
        std::string verb;
        std::vector<int> numbers;
    };

    explicit PeerOrders(std::string path);

    // The orders of the whole lines added since the last call. A line that is not one of
    // the orders above, or has the wrong count of numbers, is skipped.
    std::vector<Order> take();

private:
    std::string m_path;
    long long m_offset = 0;
};

#endif
