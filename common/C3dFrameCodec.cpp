// The frame records of the C3D data section in both directions: the values of a record decoded
// into the points' and channels' buffers (gathering the points' ranges on the way) and encoded
// from them, in each processor format and kind of data.
#include "common/C3dFrames.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace common {

namespace {

template <bool Integer> using Value = std::conditional_t<Integer, std::uint16_t, float>;

template <C3dFormat F, bool Integer> inline Value<Integer> load(const std::byte *p)
{
    if constexpr (Integer)
        return decodeWord<F>(p);
    else
        return decodeReal<F>(p);
}

template <C3dFormat F, bool Integer> inline void store(std::byte *p, Value<Integer> v)
{
    if constexpr (Integer)
        encodeWord<F>(p, v);
    else
        encodeReal<F>(p, v);
}

constexpr std::size_t kLineBytes = 64;

// The four values of one point in a record (X, Y, Z, residual word) to dst.
template <C3dFormat F, bool Integer>
inline void loadPoint(const std::byte *src, Value<Integer> *dst)
{
#if defined(__SSE2__)
    if constexpr (!Integer) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
        if constexpr (F == C3dFormat::Sgi) {
            // Big-endian: the bytes of each word swapped, then the words of each value.
            v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
        } else if constexpr (F == C3dFormat::Dec) {
            // The 16-bit halves swapped back and the exponent 2 less where it is 3 or more; an
            // exponent of 0 is zero; 1 and 2 (below the IEEE normal range) go value by value.
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
            const __m128i exponent = _mm_and_si128(_mm_srli_epi32(v, 23), _mm_set1_epi32(0xFF));
            const __m128i normal = _mm_cmpgt_epi32(exponent, _mm_set1_epi32(2));
            const __m128i small =
                _mm_andnot_si128(normal, _mm_cmpgt_epi32(exponent, _mm_setzero_si128()));
            v = _mm_and_si128(normal, _mm_sub_epi32(v, _mm_set1_epi32(2 << 23)));
            if (_mm_movemask_epi8(small)) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), v);
                for (std::size_t i = 0; i < 4; ++i)
                    dst[i] = decodeReal<F>(src + 4 * i);
                return;
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), v);
        return;
    } else if constexpr (F != C3dFormat::Sgi) {
        std::memcpy(dst, src, 8); // little-endian words
        return;
    }
#endif
    constexpr std::size_t size = Integer ? 2 : 4;
    for (std::size_t i = 0; i < 4; ++i)
        dst[i] = load<F, Integer>(src + i * size);
}

// One cache line of values to dst: past the caches when dst starts a line, else as usual. The
// line is read back in the pieces it was written in (4 words of a point in an integer file, 4
// floats in a float file), which the processor forwards from its stores without waiting.
template <bool Integer> inline void storeLine(void *dst, const void *line)
{
#if defined(__SSE2__)
    if (reinterpret_cast<std::uintptr_t>(dst) % kLineBytes == 0) {
        auto *to = static_cast<__m128i *>(dst);
        const auto *from = static_cast<const unsigned char *>(line);
        for (std::size_t i = 0; i < kLineBytes / sizeof(__m128i); ++i) {
            const unsigned char *at = from + 16 * i;
            if constexpr (Integer) {
                const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at));
                const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at + 8));
                _mm_stream_si128(to + i, _mm_unpacklo_epi64(low, high));
            } else {
                _mm_stream_si128(to + i, _mm_load_si128(reinterpret_cast<const __m128i *>(at)));
            }
        }
        return;
    }
#endif
    std::memcpy(dst, line, kLineBytes);
}

// Orders the lines written past the caches before whatever this thread stores next.
inline void endStreaming()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// The values of one point in count records recordBytes apart (src in the first) to dst, 4 a
// record: the DEC floats of a whole line checked for the rare exponents of 1 and 2 once.
template <C3dFormat F, bool Integer>
inline void loadPoints(const std::byte *src, std::size_t recordBytes, std::size_t count,
                       Value<Integer> *dst)
{
#if defined(__SSE2__)
    if constexpr (F == C3dFormat::Dec && !Integer) {
        const __m128i exponentBits = _mm_set1_epi32(0x7F800000);
        const __m128i belowThree = _mm_set1_epi32((3 << 23) - 1);
        const __m128i two = _mm_set1_epi32(2 << 23);
        __m128i small = _mm_setzero_si128();
        for (std::size_t j = 0; j < count; ++j) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + j * recordBytes));
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
            const __m128i exponent = _mm_and_si128(v, exponentBits);
            const __m128i normal = _mm_cmpgt_epi32(exponent, belowThree);
            small = _mm_or_si128(small, _mm_andnot_si128(normal, exponent));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 4 * j),
                             _mm_and_si128(normal, _mm_sub_epi32(v, two)));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(small, _mm_setzero_si128())) != 0xFFFF)
            for (std::size_t j = 0; j < count; ++j)
                for (std::size_t i = 0; i < 4; ++i)
                    dst[4 * j + i] = decodeReal<F>(src + j * recordBytes + 4 * i);
        return;
    }
#endif
    for (std::size_t j = 0; j < count; ++j)
        loadPoint<F, Integer>(src + j * recordBytes, dst + 4 * j);
}

#if defined(__SSE2__)
// A point's range while frames are added to it, in registers. Lanes that held no value other
// than 0 start from +infinity and -infinity, so that minps and maxps (which keep their second
// operand when either is NaN, as std::min and std::max keep their first) take the first value
// as std::min and std::max start from it; a 0 is added as +infinity to the minimum and
// -infinity to the maximum, where it changes nothing. Only a NaN that comes first differs: the
// frames that give a lane its first value other than 0 are looked at again at the end.
struct RangeLanes
{
    __m128 lo, hi;
    __m128 allZero; // lanes where every value added was 0
    __m128 anyBefore;
    __m128i key, set;
};

inline RangeLanes beginRange(const C3dPointRange &r)
{
    RangeLanes l;
    l.anyBefore = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i *>(r.any)));
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    l.lo = _mm_or_ps(_mm_and_ps(l.anyBefore, _mm_load_ps(r.lo)), _mm_andnot_ps(l.anyBefore, inf));
    l.hi = _mm_or_ps(_mm_and_ps(l.anyBefore, _mm_load_ps(r.hi)),
                     _mm_andnot_ps(l.anyBefore, _mm_sub_ps(_mm_setzero_ps(), inf)));
    l.allZero = _mm_castsi128_ps(_mm_set1_epi32(-1));
    l.key = _mm_load_si128(reinterpret_cast<const __m128i *>(r.key));
    l.set = _mm_load_si128(reinterpret_cast<const __m128i *>(r.residualSet));
    return l;
}

// The values of one frame (X, Y, Z, residual) to the minima and maxima.
inline void addValues(RangeLanes &l, __m128 v)
{
    const __m128 isZero = _mm_cmpeq_ps(v, _mm_setzero_ps());
    const __m128 skip = _mm_and_ps(isZero, _mm_set1_ps(std::numeric_limits<float>::infinity()));
    l.lo = _mm_min_ps(_mm_add_ps(v, skip), l.lo);
    l.hi = _mm_max_ps(_mm_sub_ps(v, skip), l.hi);
    l.allZero = _mm_and_ps(l.allZero, isZero);
}

// The magnitude of the low byte of each word that is not negative, else 0: from 0 to 128, so
// that 16-bit maxima of the 32-bit lanes compare them.
inline __m128i residualKeys(__m128i w)
{
    const __m128i low = _mm_srai_epi32(_mm_slli_epi32(w, 24), 24);
    const __m128i sign = _mm_srai_epi32(low, 31);
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(low, sign), sign);
    const __m128i negative = _mm_srai_epi32(_mm_slli_epi32(w, 16), 31);
    return _mm_andnot_si128(negative, magnitude);
}

// One frame of an integer file: its four words, sign-extended, lane 3 the residual.
inline void addWords(RangeLanes &l, __m128i w)
{
    addValues(l, _mm_cvtepi32_ps(w));
    const __m128i ones = _mm_set1_epi32(-1);
    l.set = _mm_or_si128(l.set, _mm_andnot_si128(_mm_cmpeq_epi32(w, ones), ones));
    l.key = _mm_max_epi16(l.key, residualKeys(w));
}

// The residuals of four frames of a float file (their values truncated: out of range or NaN
// gives 0x80000000, whose low word is 0, as the saturated value's is or reads the same; a
// negative word and 0 add nothing), their largest key in all lanes.
inline void addResiduals(RangeLanes &l, __m128 v0, __m128 v1, __m128 v2, __m128 v3)
{
    const __m128 residuals = _mm_movehl_ps(_mm_unpackhi_ps(v2, v3), _mm_unpackhi_ps(v0, v1));
    __m128i k = residualKeys(_mm_cvttps_epi32(residuals));
    k = _mm_max_epi16(k, _mm_shuffle_epi32(k, 0x4E));
    k = _mm_max_epi16(k, _mm_shuffle_epi32(k, 0xB1));
    l.key = _mm_max_epi16(l.key, k);
}

// Stores the lanes back; value(f, k) gives lane k of the f-th of the frames added (a float
// file's), for the lanes whose first value other than 0 came among them: a NaN there stays, as
// it does frame by frame.
template <bool Integer, class ValueAt>
inline void endRange(C3dPointRange &r, const RangeLanes &l, std::size_t frames, ValueAt value)
{
    const __m128 ones = _mm_castsi128_ps(_mm_set1_epi32(-1));
    const __m128 any = _mm_or_ps(l.anyBefore, _mm_andnot_ps(l.allZero, ones));
    _mm_store_ps(r.lo, l.lo);
    _mm_store_ps(r.hi, l.hi);
    _mm_store_si128(reinterpret_cast<__m128i *>(r.any), _mm_castps_si128(any));
    _mm_store_si128(reinterpret_cast<__m128i *>(r.key), l.key);
    _mm_store_si128(reinterpret_cast<__m128i *>(r.residualSet), l.set);
    if constexpr (!Integer) { // 16-bit words are never NaN
        const int first = _mm_movemask_ps(_mm_andnot_ps(l.anyBefore, any));
        for (int k = 0; first != 0 && k < 4; ++k) {
            if (!(first & (1 << k)))
                continue;
            std::size_t f = 0;
            while (f < frames && value(f, k) == 0.0f)
                ++f;
            if (f < frames && std::isnan(value(f, k)))
                r.firstNan[k] = std::bit_cast<std::uint32_t>(value(f, k));
        }
    }
}

// A line of four frames of a float file, in registers (src the first record's values of the
// point, for the rare first NaN).
template <C3dFormat F>
inline void gatherLine(C3dPointRange &r, const __m128 *v, const std::byte *src,
                       std::size_t recordBytes)
{
    RangeLanes l = beginRange(r);
    for (std::size_t j = 0; j < 4; ++j)
        addValues(l, v[j]);
    addResiduals(l, v[0], v[1], v[2], v[3]);
    endRange<false>(r, l, 4, [&](std::size_t f, int k) {
        return decodeReal<F>(src + f * recordBytes + 4 * std::size_t(k));
    });
}
#endif

// Adds frames of one point's decoded values (4 a frame) to its range.
template <bool Integer>
inline void gatherRange(C3dPointRange &r, const Value<Integer> *values, std::size_t frames)
{
#if defined(__SSE2__)
    RangeLanes l = beginRange(r);
    if constexpr (Integer) {
        for (std::size_t f = 0; f < frames; ++f) {
            const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(values + 4 * f));
            addWords(l, _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
        }
        endRange<true>(r, l, frames, [](std::size_t, int) { return 0.0f; });
    } else {
        std::size_t f = 0;
        for (; f + 4 <= frames; f += 4) {
            const __m128 v0 = _mm_loadu_ps(values + 4 * f), v1 = _mm_loadu_ps(values + 4 * f + 4);
            const __m128 v2 = _mm_loadu_ps(values + 4 * f + 8);
            const __m128 v3 = _mm_loadu_ps(values + 4 * f + 12);
            addValues(l, v0);
            addValues(l, v1);
            addValues(l, v2);
            addValues(l, v3);
            addResiduals(l, v0, v1, v2, v3);
        }
        for (; f < frames; ++f) {
            const __m128 v = _mm_loadu_ps(values + 4 * f);
            addValues(l, v);
            l.key = _mm_max_epi16(l.key, residualKeys(_mm_cvttps_epi32(v)));
        }
        endRange<false>(r, l, frames, [values](std::size_t frame, int k) {
            return values[4 * frame + std::size_t(k)];
        });
    }
#else
    for (std::size_t f = 0; f < frames; ++f) {
        const Value<Integer> *v = values + 4 * f;
        for (std::size_t k = 0; k < 4; ++k) {
            float x = float(v[k]);
            if constexpr (Integer)
                x = float(static_cast<std::int16_t>(v[k]));
            if (x == 0.0f)
                continue;
            if (!r.any[k]) {
                r.any[k] = ~std::uint32_t(0);
                r.lo[k] = std::numeric_limits<float>::infinity();
                r.hi[k] = -std::numeric_limits<float>::infinity();
                if (std::isnan(x))
                    r.firstNan[k] = std::bit_cast<std::uint32_t>(x);
            }
            r.lo[k] = std::min(r.lo[k], x);
            r.hi[k] = std::max(r.hi[k], x);
        }
        std::int32_t whole = 0;
        if constexpr (Integer) {
            whole = static_cast<std::int16_t>(v[3]);
            if (whole != -1)
                r.residualSet[3] = ~std::uint32_t(0);
        } else if (v[3] > -2147483648.0f && v[3] < 2147483648.0f) {
            whole = static_cast<std::int32_t>(v[3]);
        }
        const auto word = static_cast<std::int16_t>(whole & 0xFFFF);
        const auto low = static_cast<std::int8_t>(word & 0xFF);
        const std::int32_t key = word < 0 ? 0 : (low < 0 ? -low : low);
        r.key[3] = std::max(r.key[3], key);
    }
#endif
}

// The analog part of a record: sample s of channel c is value s x channels + c of it.
template <C3dFormat F, bool Integer>
inline void decodeAnalog(const std::byte *analog, std::size_t frame, const C3dFrameShape &shape,
                         const C3dFrameBuffers &to)
{
    using T = Value<Integer>;
    constexpr std::size_t size = Integer ? 2 : 4;
    const std::size_t channels = to.channels.size();
    const std::size_t samples = channels == 0 ? 0 : shape.samples;
    for (std::size_t s = 0; s < samples; ++s) {
        const std::byte *src = analog + s * channels * size;
        const std::size_t sample = frame * shape.samples + s;
        for (std::size_t c = 0; c < channels; ++c)
            static_cast<T *>(to.channels[c])[sample] = load<F, Integer>(src + c * size);
    }
}

// The values of one frame: each point's four, then the analog samples.
template <C3dFormat F, bool Integer>
inline void decodeFrame(const std::byte *rec, std::size_t frame, const C3dFrameShape &shape,
                        const C3dFrameBuffers &to)
{
    using T = Value<Integer>;
    constexpr std::size_t size = Integer ? 2 : 4;
    const std::size_t points = to.points.size();
    for (std::size_t p = 0; p < points; ++p) {
        T *dst = static_cast<T *>(to.points[p]) + frame * 4;
        loadPoint<F, Integer>(rec + p * 4 * size, dst);
        if (to.ranges)
            gatherRange<Integer>(to.ranges[p], dst, 1);
    }
    decodeAnalog<F, Integer>(rec + points * 4 * size, frame, shape, to);
}

template <C3dFormat F, bool Integer>
void decodeFrames(const std::byte *records, std::size_t count, std::size_t first,
                  const C3dFrameShape &shape, const C3dFrameBuffers &to)
{
    using T = Value<Integer>;
    constexpr std::size_t size = Integer ? 2 : 4;
    const std::size_t recordBytes = std::size_t(shape.recordBytes());
    std::size_t k = 0;
    if (!to.points.empty()) {
        // A cache line of a point's buffer holds `per` whole frames (lines start at frames that
        // are multiples of per in a buffer aligned to a line). Whole lines are gathered from
        // per records and written at once, point after point: for a large file past the caches
        // (the line is not read from memory first), and the caches keep the records, which the
        // next line reads from again.
        constexpr std::size_t per = kLineBytes / (4 * size);
        const std::size_t head = std::min(count, (per - first % per) % per);
        for (; k < head; ++k)
            decodeFrame<F, Integer>(records + k * recordBytes, first + k, shape, to);
        const std::size_t points = to.points.size();
        for (; k + per <= count; k += per) {
            const std::byte *rec = records + k * recordBytes;
            for (std::size_t p = 0; p < points; ++p) {
                T *dst = static_cast<T *>(to.points[p]) + (first + k) * 4;
#if defined(__SSE2__)
                [[maybe_unused]] const bool aligned =
                    reinterpret_cast<std::uintptr_t>(dst) % kLineBytes == 0;
                [[maybe_unused]] const std::byte *src = rec + p * 4 * size;
                if constexpr (Integer && F != C3dFormat::Sgi) {
                    // Little-endian words as they are: two records' points a 16-byte piece of
                    // the line, put together in registers (and added to the range from there).
                    if (to.stream && aligned) {
                        auto *out = reinterpret_cast<__m128i *>(dst);
                        RangeLanes l{};
                        if (to.ranges)
                            l = beginRange(to.ranges[p]);
                        for (std::size_t i = 0; i < per / 2; ++i) {
                            const std::byte *at = src + 2 * i * recordBytes;
                            const __m128i low =
                                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at));
                            const __m128i high = _mm_loadl_epi64(
                                reinterpret_cast<const __m128i *>(at + recordBytes));
                            _mm_stream_si128(out + i, _mm_unpacklo_epi64(low, high));
                            if (to.ranges) {
                                addWords(l, _mm_srai_epi32(_mm_unpacklo_epi16(low, low), 16));
                                addWords(l, _mm_srai_epi32(_mm_unpacklo_epi16(high, high), 16));
                            }
                        }
                        if (to.ranges)
                            endRange<true>(to.ranges[p], l, per,
                                           [](std::size_t, int) { return 0.0f; });
                        continue;
                    }
                } else if constexpr (!Integer && F == C3dFormat::Pc) {
                    // PC floats as they are: a record's point a 16-byte piece of the line.
                    if (to.stream && aligned) {
                        auto *out = reinterpret_cast<float *>(dst);
                        __m128 v[per];
                        for (std::size_t j = 0; j < per; ++j) {
                            v[j] = _mm_loadu_ps(
                                reinterpret_cast<const float *>(src + j * recordBytes));
                            _mm_stream_ps(out + 4 * j, v[j]);
                        }
                        if (to.ranges)
                            gatherLine<F>(to.ranges[p], v, src, recordBytes);
                        continue;
                    }
                }
#endif
                if (to.stream) {
                    alignas(kLineBytes) T line[per * 4];
                    loadPoints<F, Integer>(rec + p * 4 * size, recordBytes, per, line);
                    storeLine<Integer>(dst, line);
                    if (to.ranges)
                        gatherRange<Integer>(to.ranges[p], line, per);
                } else {
                    loadPoints<F, Integer>(rec + p * 4 * size, recordBytes, per, dst);
                    if (to.ranges)
                        gatherRange<Integer>(to.ranges[p], dst, per);
                }
            }
            for (std::size_t j = 0; j < per; ++j)
                decodeAnalog<F, Integer>(rec + j * recordBytes + points * 4 * size, first + k + j,
                                         shape, to);
        }
        if (to.stream)
            endStreaming();
    }
    for (; k < count; ++k)
        decodeFrame<F, Integer>(records + k * recordBytes, first + k, shape, to);
}

template <C3dFormat F, bool Integer>
void encodeFrames(std::byte *records, std::size_t count, std::size_t first,
                  const C3dFrameShape &shape, const C3dFrameSources &from)
{
    using T = Value<Integer>;
    constexpr std::size_t size = Integer ? 2 : 4;
    const std::size_t points = from.points.size();
    const std::size_t channels = from.channels.size();
    const std::size_t samples = channels == 0 ? 0 : shape.samples;
    const std::size_t recordBytes = std::size_t(shape.recordBytes());
    const std::size_t analogBytes = shape.analogValues * size;
    for (std::size_t k = 0; k < count; ++k) {
        std::byte *rec = records + k * recordBytes;
        const std::size_t frame = first + k;
        for (std::size_t p = 0; p < points; ++p) {
            const T *src = static_cast<const T *>(from.points[p]) + frame * 4;
            std::byte *dst = rec + p * 4 * size;
            store<F, Integer>(dst, src[0]);
            store<F, Integer>(dst + size, src[1]);
            store<F, Integer>(dst + 2 * size, src[2]);
            store<F, Integer>(dst + 3 * size, src[3]);
        }
        std::byte *analog = rec + points * 4 * size;
        for (std::size_t s = 0; s < samples; ++s) {
            std::byte *dst = analog + s * channels * size;
            const std::size_t sample = frame * shape.samples + s;
            for (std::size_t c = 0; c < channels; ++c)
                store<F, Integer>(dst + c * size, static_cast<const T *>(from.channels[c])[sample]);
        }
        // Values of the record that no channel fills (word 3 above channels x samples).
        const std::size_t used = samples * channels * size;
        if (analogBytes > used)
            std::memset(analog + used, 0, analogBytes - used);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KVQ_DEC_AVX2 1
// DEC floats turned into PC floats 32 bytes at a time on processors that have AVX2, as
// decToPcFloats below does; returns where it stopped: fewer than 32 bytes before the end, or the
// 32 that hold a value below the IEEE range, which it leaves to the 16-byte steps.
__attribute__((target("avx2"))) std::size_t decToPcFloatsAvx2(std::byte *p, std::size_t bytes)
{
    const __m256i halves = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2,
                                            3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
    const __m256i exponentBits = _mm256_set1_epi32(0x7F800000);
    const __m256i belowThree = _mm256_set1_epi32((3 << 23) - 1);
    const __m256i two = _mm256_set1_epi32(2 << 23);
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        auto *at = reinterpret_cast<__m256i *>(p + i);
        const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(at), halves);
        const __m256i exponent = _mm256_and_si256(v, exponentBits);
        const __m256i normal = _mm256_cmpgt_epi32(exponent, belowThree);
        const __m256i small = _mm256_andnot_si256(normal, exponent);
        if (!_mm256_testz_si256(small, small))
            break;
        _mm256_storeu_si256(at, _mm256_and_si256(normal, _mm256_sub_epi32(v, two)));
    }
    return i;
}
#endif

// Bytes from .. to - 1 of p, 16 at a time where they can be, each value below the IEEE range
// on its own.
void decToPcFloatsSse(std::byte *p, std::size_t from, std::size_t to)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i exponentBits = _mm_set1_epi32(0x7F800000);
    const __m128i belowThree = _mm_set1_epi32((3 << 23) - 1);
    const __m128i two = _mm_set1_epi32(2 << 23);
    for (; i + 16 <= to; i += 16) {
        auto *at = reinterpret_cast<__m128i *>(p + i);
        __m128i v = _mm_loadu_si128(at);
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
        const __m128i exponent = _mm_and_si128(v, exponentBits);
        const __m128i normal = _mm_cmpgt_epi32(exponent, belowThree);
        // Exponents of 1 and 2 (below the IEEE normal range) go value by value.
        const __m128i small = _mm_andnot_si128(normal, exponent);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(small, _mm_setzero_si128())) != 0xFFFF) {
            for (std::size_t k = 0; k < 16; k += 4) {
                const float value = decodeReal<C3dFormat::Dec>(p + i + k);
                std::memcpy(p + i + k, &value, 4);
            }
            continue;
        }
        _mm_storeu_si128(at, _mm_and_si128(normal, _mm_sub_epi32(v, two)));
    }
#endif
    for (; i + 4 <= to; i += 4) {
        const float value = decodeReal<C3dFormat::Dec>(p + i);
        std::memcpy(p + i, &value, 4);
    }
}

// The DEC floats of bytes (4 a value, whole values) turned into PC floats where they lie, each
// as decodeReal<Dec> gives it: a piece of records in one pass over memory the caches hold, after
// which the records decode as PC floats do.
void decToPcFloats(std::byte *p, std::size_t bytes)
{
#if defined(KVQ_DEC_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        // 32 bytes at a time; the 32 that hold a value below the IEEE range, and the last
        // fewer than 32, the other way.
        for (std::size_t i = 0; i < bytes;) {
            i += decToPcFloatsAvx2(p + i, bytes - i);
            const std::size_t end = std::min(bytes, i + 32);
            decToPcFloatsSse(p, i, end);
            i = end;
        }
        return;
    }
#endif
    decToPcFloatsSse(p, 0, bytes);
}

template <C3dFormat F> C3dFrameCodec::Decode decoderOf(bool integer)
{
    return integer ? &decodeFrames<F, true> : &decodeFrames<F, false>;
}

template <C3dFormat F> C3dFrameCodec::Encode encoderOf(bool integer)
{
    return integer ? &encodeFrames<F, true> : &encodeFrames<F, false>;
}

} // namespace

C3dFrameCodec::C3dFrameCodec(C3dFormat format, const C3dFrameShape &shape) : m_shape(shape)
{
    m_bDecFloats = format == C3dFormat::Dec && !shape.integer;
    switch (format) {
    case C3dFormat::Dec:
        m_decode = decoderOf<C3dFormat::Dec>(shape.integer);
        m_encode = encoderOf<C3dFormat::Dec>(shape.integer);
        break;
    case C3dFormat::Sgi:
        m_decode = decoderOf<C3dFormat::Sgi>(shape.integer);
        m_encode = encoderOf<C3dFormat::Sgi>(shape.integer);
        break;
    case C3dFormat::Pc:
    default:
        m_decode = decoderOf<C3dFormat::Pc>(shape.integer);
        m_encode = encoderOf<C3dFormat::Pc>(shape.integer);
        break;
    }
    // A missing frame as the file would hold it: each point 0, 0, 0, -1; analog values 0.
    m_missing.assign(shape.recordBytes(), std::byte{0});
    const C3dNumbers numbers(format);
    const std::size_t size = shape.valueBytes();
    for (std::size_t p = 0; p < shape.points; ++p) {
        std::byte *residual = m_missing.data() + (4 * p + 3) * size;
        if (shape.integer)
            numbers.putWord(residual, kC3dInvalidResidual);
        else
            numbers.putReal(residual, -1.0f);
    }
}

void C3dFrameCodec::decode(const std::byte *records, std::size_t count, std::size_t first,
                           const C3dFrameBuffers &to) const
{
    m_decode(records, count, first, m_shape, to);
}

void C3dFrameCodec::decodeInPlace(std::byte *records, std::size_t count, std::size_t first,
                                  const C3dFrameBuffers &to) const
{
    if (m_bDecFloats) {
        decToPcFloats(records, count * m_shape.recordBytes());
        decodeFrames<C3dFormat::Pc, false>(records, count, first, m_shape, to);
        return;
    }
    m_decode(records, count, first, m_shape, to);
}

void C3dFrameCodec::decodeCut(const std::byte *record, std::size_t got, std::size_t frame,
                              const C3dFrameBuffers &to) const
{
    std::vector<std::byte> whole = m_missing;
    // Only values held whole; a point keeps its values only when all four are there.
    const std::size_t size = m_shape.valueBytes();
    const std::size_t pointBytes = 4 * size * m_shape.points;
    std::size_t keep = got < pointBytes ? got / (4 * size) * (4 * size) : got / size * size;
    keep = std::min(keep, whole.size());
    std::memcpy(whole.data(), record, keep);
    // Points of zero bytes only are the zeros that pad the last block after the last frame
    // rather than data: they stay missing.
    const std::size_t point = 4 * size;
    for (std::size_t at = 0; at + point <= std::min(keep, pointBytes); at += point)
        if (std::all_of(record + at, record + at + point,
                        [](std::byte b) { return b == std::byte{0}; }))
            std::memcpy(whole.data() + at, m_missing.data() + at, point);
    m_decode(whole.data(), 1, frame, m_shape, to);
}

void C3dFrameCodec::fillMissing(std::size_t first, std::size_t count,
                                const C3dFrameBuffers &to) const
{
    for (void *buffer : to.points) {
        if (m_shape.integer) {
            auto *words = static_cast<std::uint16_t *>(buffer) + first * 4;
            for (std::size_t f = 0; f < count; ++f, words += 4) {
                words[0] = words[1] = words[2] = 0;
                words[3] = kC3dInvalidResidual;
            }
        } else {
            auto *reals = static_cast<float *>(buffer) + first * 4;
            for (std::size_t f = 0; f < count; ++f, reals += 4) {
                reals[0] = reals[1] = reals[2] = 0.0f;
                reals[3] = -1.0f;
            }
        }
    }
}

void C3dFrameCodec::encode(std::byte *records, std::size_t count, std::size_t first,
                           const C3dFrameSources &from) const
{
    m_encode(records, count, first, m_shape, from);
}

std::size_t c3dPieceBytes(std::uint64_t recordBytes)
{
    constexpr std::uint64_t kPieceBytes = std::uint64_t(1) << 20;
    const std::uint64_t record = std::max<std::uint64_t>(recordBytes, 1);
    std::uint64_t perPiece = std::max<std::uint64_t>(8, kPieceBytes / record);
    perPiece -= perPiece % 8;
    const std::uint64_t bytes = perPiece * record;
    if (bytes / record != perPiece || bytes > SIZE_MAX / 2)
        return SIZE_MAX / 2; // more than any memory holds: the allocation fails
    return std::size_t(bytes);
}

} // namespace common
