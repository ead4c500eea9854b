// Leaks one block of 4242 bytes on purpose, made with the allocation the argument names
// ("new" or "realloc"), after showing a window until it is exposed; for the test that the
// runner's leak check reports a program's own leak.
#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The block's only pointer, dropped after the store, so that the compiler keeps the block.
void* volatile held = nullptr;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    const bool withRealloc = argc > 1 && std::strcmp(argv[1], "realloc") == 0;
    held = withRealloc ? std::realloc(std::malloc(16), 4242) : new char[4242];
    held = nullptr;
    std::puts("program ends");
    std::fflush(stdout);
    return 0;
}
