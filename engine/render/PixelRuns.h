#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Composite.h"

namespace engine {

// Where each row of an RGBA8 picture shows anything: its runs of opaque pixels and of mixed
// ones (alphas between, and stretches too short to be worth a run of their own); the gaps
// between runs are clear. Made once for a picture that is drawn many times, so that drawing
// it skips the clear gaps and copies the opaque runs instead of testing every pixel.
class PixelRuns {
public:
    struct Run {
        int start = 0, length = 0;
        bool opaque = false;
        bool operator==(const Run&) const = default;
    };

    PixelRuns() = default;
    // The runs of `width` x `height` pixels.
    PixelRuns(ConstPixelSpan pixels, int width, int height);

    int height() const { return int(_rowStarts.size()) - 1; }
    // The tallest band of rows [first, first + count) that are opaque from edge to edge.
    int opaqueRowsFirst() const { return _opaqueFirst; }
    int opaqueRowsCount() const { return _opaqueCount; }
    // Row `y`'s runs, left to right.
    std::span<const Run> row(int y) const {
        return {_runs.data() + _rowStarts[size_t(y)], _runs.data() + _rowStarts[size_t(y) + 1]};
    }

private:
    std::vector<Run> _runs;
    std::vector<uint32_t> _rowStarts{0};  // row y's runs are [_rowStarts[y], _rowStarts[y + 1])
    int _opaqueFirst = 0, _opaqueCount = 0;
};

// composite() of the `width` x `height` pixels at (`x`, `y`) of a picture whose runs are
// `runs` (`source` is the picture's top-left pixel), walking the runs: the same pixels.
void compositeRuns(ConstPixelSpan source, const PixelRuns& runs, int x, int y, int width, int height,
                   PixelSpan target, uint8_t alpha, BlendMode blend);

}  // namespace engine
