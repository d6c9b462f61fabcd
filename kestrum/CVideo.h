// One 3-D point: X, Y, Z and the residual word of every frame. The residual word's low byte is
// the residual (signed, x scale), its high byte the camera mask (bit 0 = first camera); a
// negative word marks the point not valid in that frame.
#pragma once

#include "kestrum/CSampleBuffer.h"
#include "kestrum/CValue.h"

#include <cstdint>
#include <string>

namespace kestrum {

class CC3dFile;

class CVideo
{
public:
    CVideo() = default;
    // A point on its own with frames frames of zeros (16-bit words, or floats when not integer);
    // throws std::bad_alloc when the memory cannot be had.
    CVideo(std::size_t frames, bool integer) { m_pData.Allocate(frames * 4, integer); }

    // X, Y, Z and the residual word of every frame, in that order.
    const CSampleBuffer &GetData() const { return m_pData; }
    std::size_t GetFrameCount() const { return m_pData.Size() / 4; }

    // frame: 0-based frame index; coordinate: 0 X, 1 Y, 2 Z, 3 the residual word.
    // Integer file: the signed word, x scale when bScaled; real file: the float as stored.
    float GetValue(std::size_t frame, int coordinate, float scale, bool bIntegerData,
                   bool bScaled) const;
    // Stores a value of kind Int16 (integer file) or Real (real file) as given; false otherwise.
    bool SetRawValue(std::size_t frame, int coordinate, bool bIntegerData, const CValue &value);
    // Real file: the float; integer file: the float truncated toward zero, low 16 bits kept.
    void SetValue(std::size_t frame, int coordinate, bool bIntegerData, float value);

    // The residual word of a frame as a 16-bit signed value.
    std::int16_t GetResidualWord(std::size_t frame, bool bIntegerData) const;
    // -1 when the point is not valid in the frame, else |signed low byte x scale|.
    float GetResidual(std::size_t frame, bool bIntegerData, float scale) const;
    // Seven '0'/'1' characters for cameras 1 to 7 ("0000000" when not valid); returns the residual.
    float GetMask(std::size_t frame, std::string &mask, bool bIntegerData, float scale) const;
    void SetResidual(std::size_t frame, bool bIntegerData, float residual, float scale);
    void SetMask(std::size_t frame, const std::string &mask, bool bIntegerData, float scale);

    // Mask text to bits 0-6: character i = '1' sets bit i.
    static std::uint8_t MaskBits(const std::string &mask);

private:
    // The file sizes the frames with its frame range.
    friend class CC3dFile;

    CSampleBuffer m_pData; // 4 values per frame
};

} // namespace kestrum
