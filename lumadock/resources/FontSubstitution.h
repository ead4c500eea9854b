#pragma once

// The windows name Windows fonts in their forms and style sheets. install() maps each
// of them to the CJK font this platform carries, so the layouts keep their metrics and
// Chinese text renders. Call it once at start-up, before the first window is built.
class FontSubstitution
{
public:
    static void install();
};
