#pragma once

class NodePool;

// The main scene's pool of loose-yarn nodes and spare string paths.
// 11 shrinking parts trail at most ~12 nodes each for up to 10 s, plus the swing rope: 240 nodes and 24
// paths cover every part emitting at once with room to spare, and cost nothing while inactive.
struct NodePoolSize {
    int nodes = 240;
    int strings = 24;
    int stringPoints = 26;  // room per path: the longest loose string (24 points) and the two of a rope
};

NodePool* BuildNodePool(const NodePoolSize& size = {});
