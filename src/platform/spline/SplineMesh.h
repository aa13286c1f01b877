#pragma once
#include "MeshGenerator.h"
#include <memory>
#include <vector>

// A repeated-mesh path: each channel lays copies of a piece mesh end to end along the path and bends
// them to it. A piece is modelled along its +z axis; its z extent maps to one copy's share of the
// channel's range, its x to the path's right and its y to the path's normal. The copies fill the range
// exactly, stretching a little where the count does not divide the length evenly.
//
// A channel's clipFrom/clipTo are fractions of the generator's own clip range (0 and 1 fill all of it).
// Vertices take the piece's uvs, and the piece's vertex colours (white if it has none) times the
// sample's colour times `color`.
class SplineMesh final : public MeshGenerator {
public:
    struct Channel {
        std::shared_ptr<Mesh> mesh;        // the piece
        int count = 1;                     // copies along the channel's range
        bool autoCount = false;            // fit as many whole pieces as the length allows, writing count
        double clipFrom = 0.0;
        double clipTo = 1.0;
        Vector3 scale = Vector3::one();    // x and y across the path (× size × sample size), z along it
        Vector2 offset;                    // world units: x to the path's right, y along its normal
    };

    std::vector<Channel> channels;

    Channel& AddChannel(std::shared_ptr<Mesh> piece);
    // The channel at `index`, which must exist.
    Channel& GetChannel(int index) { return channels.at(static_cast<size_t>(index)); }
    int channelCount() const { return static_cast<int>(channels.size()); }

protected:
    void Build(Mesh& mesh, const SplineComputer& path) override;
    bool TakeSettingsChange() override;

private:
    void BuildChannel(Mesh& mesh, const SplineComputer& path, Channel& channel, size_t& vertex, size_t& index);

    struct Seen {
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        int count = 0;
        bool autoCount = false;
        double clipFrom = 0.0, clipTo = 0.0;
        Vector3 scale;
        Vector2 offset;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> _seen;
    Vector3 _lo, _hi;
};
