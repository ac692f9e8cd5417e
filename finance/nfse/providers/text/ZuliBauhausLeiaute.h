#pragma once
// The one record per note of system 46's upload file (Bauhaus), as
// positions; the generator writes from this table and the tests read the
// file back through it. Money is written with a decimal comma.
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::bauhaus {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kRps = {
    {1, 1, 15, A::ZerosEsquerda},  // zero
    {2, 16, 1, A::Exato},  // "1"
    {3, 17, 19, A::BrancosDireita},  // blank
    {4, 36, 6, A::Exato},  // service month, yyyyMM
    {5, 42, 15, A::ZerosEsquerda},  // zero
    {6, 57, 2, A::ZerosEsquerda},  // nature of the operation
    {7, 59, 15, A::ZerosEsquerda},  // note number
    {8, 74, 5, A::ZerosEsquerda},  // zero
    {9, 79, 1, A::Exato},  // "1"
    {10, 80, 10, A::Exato},  // issue date, dd/MM/yyyy
    {11, 90, 1, A::Exato},  // "1"
    {12, 91, 15, A::ZerosEsquerda},  // zero
    {13, 106, 5, A::ZerosEsquerda},  // zero
    {14, 111, 16, A::ZerosEsquerda},  // total, with a comma
    {15, 127, 7, A::BrancosDireita},  // CNAE
    {16, 134, 15, A::ZerosEsquerda},  // municipal service code
    {17, 149, 16, A::ZerosEsquerda},  // total
    {18, 165, 16, A::ZerosEsquerda},  // ISS rate
    {19, 181, 16, A::ZerosEsquerda},  // ISS, withheld included
    {20, 197, 1, A::Exato},  // ISS withheld: 1, else 2
    {21, 198, 2000, A::BrancosDireita},  // packed description
    {22, 2198, 15, A::ZerosEsquerda},  // place of service, secondary code
    {23, 2213, 15, A::ZerosEsquerda},  // description items
    {24, 2228, 16, A::ZerosEsquerda},  // total
    {25, 2244, 15, A::ZerosEsquerda},  // office's CMC
    {26, 2259, 115, A::BrancosDireita},  // office's name
    {27, 2374, 60, A::BrancosDireita},  // trade name
    {28, 2434, 14, A::ZerosEsquerda},  // office's tax id
    {29, 2448, 125, A::BrancosDireita},  // street
    {30, 2573, 10, A::BrancosDireita},  // number
    {31, 2583, 60, A::BrancosDireita},  // complement
    {32, 2643, 60, A::BrancosDireita},  // district
    {33, 2703, 15, A::ZerosEsquerda},  // office's municipality, secondary code
    {34, 2718, 2, A::BrancosDireita},  // state
    {35, 2720, 8, A::ZerosEsquerda},  // postal code
    {36, 2728, 80, A::BrancosDireita},  // e-mail
    {37, 2808, 11, A::BrancosDireita},  // phone
    {38, 2819, 14, A::ZerosEsquerda},  // client's tax id
    {39, 2833, 2, A::ZerosEsquerda},  // client's kind
    {40, 2835, 115, A::BrancosDireita},  // name
    {41, 2950, 125, A::BrancosDireita},  // street
    {42, 3075, 10, A::BrancosDireita},  // number
    {43, 3085, 60, A::BrancosDireita},  // complement
    {44, 3145, 60, A::BrancosDireita},  // district
    {45, 3205, 15, A::ZerosEsquerda},  // client's municipality, secondary code
    {46, 3220, 2, A::BrancosDireita},  // state
    {47, 3222, 8, A::ZerosEsquerda},  // postal code
    {48, 3230, 80, A::BrancosDireita},  // e-mail
    {49, 3310, 11, A::BrancosDireita},  // phone
    {50, 3321, 10, A::BrancosDireita},  // blank
    {51, 3331, 1, A::Exato},  // 1
    {52, 3332, 16, A::ZerosEsquerda},  // zero
    {53, 3348, 16, A::ZerosEsquerda},  // PIS
    {54, 3364, 16, A::ZerosEsquerda},  // COFINS
    {55, 3380, 16, A::ZerosEsquerda},  // INSS
    {56, 3396, 16, A::ZerosEsquerda},  // IRRF
    {57, 3412, 16, A::ZerosEsquerda},  // CSLL
    {58, 3428, 16, A::ZerosEsquerda},  // zero
};
// clang-format on

}  // namespace zuli::nfse::texto::bauhaus
