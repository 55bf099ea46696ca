/*
 * Writes octet and port values into fixed-size byte fields, keeping only the low eight bits of
 * each, and views any field as a byte span so that arrays and single bytes are handled alike.
 */
#pragma once

// Helpers shared by the board record classes (not part of the public interface).

#include <QtGlobal>

#include <array>
#include <span>

namespace RecordFields {

inline void SetOctets(std::array<quint8, 4> &field, int o1, int o2, int o3, int o4)
{
    // Out-of-range values wrap: 256 becomes 0, 300 becomes 44.
    field = {quint8(o1 & 0xFF), quint8(o2 & 0xFF), quint8(o3 & 0xFF), quint8(o4 & 0xFF)};
}

inline void SetPortMsbFirst(std::array<quint8, 2> &field, int p)
{
    // Port 5000 becomes 13 88.
    field = {quint8((p >> 8) & 0xFF), quint8(p & 0xFF)};
}

template <std::size_t N>
std::span<quint8> Bytes(std::array<quint8, N> &field) { return field; }
template <std::size_t N>
std::span<const quint8> Bytes(const std::array<quint8, N> &field) { return field; }
inline std::span<quint8> Bytes(quint8 &field) { return {&field, 1}; }
inline std::span<const quint8> Bytes(const quint8 &field) { return {&field, 1}; }

} // namespace RecordFields
