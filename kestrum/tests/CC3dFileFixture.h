// Helpers of the engine's tests: opening built bytes, and small files of known content.
#pragma once

#include "kestrum/CC3dFile.h"
#include "kestrum/tests/CC3dFileTestAccess.h"

#include "testing/C3dBuilder.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace kestrum_test {

inline std::span<const std::byte> AsBytes(const std::string &bytes)
{
    return {reinterpret_cast<const std::byte *>(bytes.data()), bytes.size()};
}

inline int OpenBytes(kestrum::CC3dFile &file, const std::string &bytes, int mode = 3,
                     const std::string &name = "test.c3d")
{
    return file.OpenMemory(AsBytes(bytes), name, mode);
}

// Sets a parameter of the file in memory (the group is made when missing; an existing
// parameter of the name is replaced in its place). The parameter's group number is set.
inline void PutParam(kestrum::CC3dFile &f, const std::string &group, kestrum::CParam p)
{
    using namespace kestrum;
    int g = f.GetGroupIndex(group);
    if (g < 0) {
        int number = -1;
        for (const CGroup &x : f.GetGroups())
            number = std::min(number, x.m_nNumber - 1);
        g = f.AddGroup({group, false, number, ""});
    }
    p.SetGroupNumber(-f.GetGroups()[g].m_nNumber);
    const int i = f.GetParameterIndex(group, p.GetName());
    if (i < 0)
        f.AddParameter(std::move(p));
    else
        CC3dFileTestAccess::ReplaceParam(f, i, std::move(p));
}

// Dimensions default to (count), none for one value.
inline std::vector<std::uint8_t> DimsFor(std::size_t count)
{
    return count == 1 ? std::vector<std::uint8_t>{}
                      : std::vector<std::uint8_t>{static_cast<std::uint8_t>(count)};
}

inline void PutReals(kestrum::CC3dFile &f, const std::string &group, const std::string &name,
                     const std::vector<float> &values)
{
    kestrum::CParam p(name, 0, kestrum::PARAM_REAL, DimsFor(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        p.SetReal(static_cast<int>(i), values[i]);
    PutParam(f, group, std::move(p));
}

inline void PutInts(kestrum::CC3dFile &f, const std::string &group, const std::string &name,
                    const std::vector<int> &values)
{
    kestrum::CParam p(name, 0, kestrum::PARAM_INTEGER, DimsFor(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        p.SetWord(static_cast<int>(i), static_cast<std::uint16_t>(values[i]));
    PutParam(f, group, std::move(p));
}

inline void PutStrings(kestrum::CC3dFile &f, const std::string &group, const std::string &name,
                       const std::vector<std::string> &values, int length)
{
    kestrum::CParam p(
        name, 0, kestrum::PARAM_CHAR,
        {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(values.size())});
    for (std::size_t i = 0; i < values.size(); ++i)
        p.SetValueVariant(static_cast<int>(i), kestrum::CValue::Text(values[i]));
    PutParam(f, group, std::move(p));
}

inline void RemoveParam(kestrum::CC3dFile &f, const std::string &group, const std::string &name)
{
    const int i = f.GetParameterIndex(group, name);
    if (i >= 0)
        f.DeleteParameter(i);
}

// A new file in memory with its default parameters.
inline void NewFile(kestrum::CC3dFile &f, bool integer, int channels, int ratio, int frames,
                    int points = 0)
{
    f.NewFile("new.c3d", 1, integer ? 1 : 2, channels, ratio, points, 100.0f, 0.1f, frames);
}

// Sets every sample of a channel from a function of the sample index.
template <typename F> void FillChannel(kestrum::CC3dFile &f, int channel, F value)
{
    const std::size_t samples = f.GetAnalog()[channel].GetData().Size();
    for (std::size_t i = 0; i < samples; ++i) {
        if (f.IsIntegerData())
            f.SetAnalogSample(channel, i,
                              kestrum::CValue::Int16(static_cast<std::int16_t>(
                                  static_cast<std::uint16_t>(static_cast<int>(value(i))))));
        else
            f.SetAnalogSample(channel, i, kestrum::CValue::Real(static_cast<float>(value(i))));
    }
}

} // namespace kestrum_test
