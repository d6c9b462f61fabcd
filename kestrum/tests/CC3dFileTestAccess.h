// What the engine's tests and fuzz targets set directly in a file, past its operations: the
// signedness, the file name, the frame range and the parameter block count of a file in memory,
// a parameter replaced in its place, and the limits a read keeps to (missing frames allowed, the
// size from which samples go to the arena).
#pragma once

#include "kestrum/CC3dFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace kestrum {

struct CC3dFileTestAccess
{
    // 16-bit samples and integer parameter values are read signed.
    static void SetSigned(CC3dFile &file, bool isSigned) { file.m_bSigned = isSigned; }
    // The name a save without one writes to, and whose first blocks a save with a source takes.
    static void SetFileName(CC3dFile &file, const std::string &fileName)
    {
        file.m_strFileName = fileName;
    }
    // The frame range in use (absolute frame numbers); the buffers are not changed.
    static void SetFrameRange(CC3dFile &file, int first, int last)
    {
        file.m_nFirstFrame = first;
        file.m_nLastFrame = last;
    }
    // The parameter section's block count: a save keeps at least as many blocks.
    static void SetParamBlocks(CC3dFile &file, int blocks) { file.m_nParamBlocks = blocks; }
    // Parameter index (which must exist) becomes param, the others staying where they are.
    static void ReplaceParam(CC3dFile &file, int index, CParam param)
    {
        file.m_arParams[static_cast<std::size_t>(index)] = std::move(param);
    }
    // Bytes of frames that a file promises but does not hold which a read still keeps (as
    // missing frames) beyond as many as the file holds (common::kC3dMissingFrameAllowance unless
    // set); a header that promises more is refused before anything is allocated.
    static void SetMissingDataAllowance(CC3dFile &file, std::uint64_t bytes)
    {
        file.m_nMissingDataAllowance = bytes;
    }
    // Sample buffers of a file that take at least this many bytes in all share one arena (those
    // of every file unless set); smaller files keep them on the heap.
    static void SetSampleArenaThreshold(CC3dFile &file, std::size_t bytes)
    {
        file.m_nSampleArenaThreshold = bytes;
    }
};

} // namespace kestrum
