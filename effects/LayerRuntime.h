#pragma once
// What an animator event handler remembers of one layer: the state it last saw, how far its
// events have fired, and the state's length and loop flag.

struct LayerRuntime {
    int stateNameHash = 0;
    float stateNormalizedTime = -0.000001f;
    float stateLength = 1;
    bool stateLoop = false;
};
