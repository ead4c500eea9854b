#ifndef MEDALO_TESTPICTURE_H
#define MEDALO_TESTPICTURE_H

#include <vector>

// A moving I420 test picture: grey ramps with a bright bar that moves with the step.
class TestPicture
{
public:
    static std::vector<unsigned char> make(int width, int height, int step);
};

#endif
