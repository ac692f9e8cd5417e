#pragma once
// The records of system 83's upload file (Smarapd), as positions; the
// generator writes from these tables and the tests read the file back
// through them.
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::smarapd {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kCabecalho = {
    {1, 1, 1, A::Exato},  // "0"
    {2, 2, 1, A::Exato},  // office's tax id kind
    {3, 3, 14, A::ZerosEsquerda},  // office's tax id
    {4, 17, 8, A::ZerosEsquerda},  // municipal registration
    {5, 25, 2, A::Exato},  // "10"
    {6, 27, 124, A::BrancosDireita},  // blank
};
inline const QList<CampoFixo> kRps = {
    {1, 1, 1, A::Exato},  // "1"
    {2, 2, 8, A::ZerosEsquerda},  // sequence
    {3, 10, 8, A::ZerosEsquerda},  // 0
    {4, 18, 1, A::ZerosEsquerda},  // 1
    {5, 19, 8, A::Exato},  // issue date
    {6, 27, 6, A::ZerosEsquerda},  // municipal taxation code
    {7, 33, 3, A::Exato},  // 511
    {8, 36, 2, A::Exato},  // 17
    {9, 38, 14, A::ZerosEsquerda},  // client's tax id
    {10, 52, 100, A::BrancosDireita},  // name
    {11, 152, 8, A::ZerosEsquerda},  // postal code
    {12, 160, 100, A::BrancosDireita},  // street
    {13, 260, 50, A::BrancosDireita},  // district
    {14, 310, 60, A::BrancosDireita},  // municipality
    {15, 370, 2, A::BrancosDireita},  // state
    {16, 372, 100, A::BrancosDireita},  // street again
    {17, 472, 80, A::BrancosDireita},  // e-mail
    {18, 552, 1, A::Exato},  // "S"
    {19, 553, 1, A::Exato},  // ISS withheld: S or N
    {20, 554, 14, A::ZerosEsquerda},  // services
    {21, 568, 14, A::ZerosEsquerda},  // zero
    {22, 582, 14, A::ZerosEsquerda},  // ISS, the withheld one when withheld
    {23, 596, 5, A::ZerosEsquerda},  // ISS rate
    {24, 601, 14, A::ZerosEsquerda},  // services again
    {25, 615, 14, A::ZerosEsquerda},  // COFINS
    {26, 629, 14, A::ZerosEsquerda},  // PIS
    {27, 643, 14, A::ZerosEsquerda},  // IRRF
    {28, 657, 14, A::ZerosEsquerda},  // INSS
    {29, 671, 14, A::ZerosEsquerda},  // CSLL
    {30, 685, 8, A::ZerosEsquerda},  // RPS number
    {31, 693, 1, A::Exato},  // "S"
    {32, 694, 255, A::BrancosDireita},  // observations
    {33, 949, 8, A::Exato},  // issue date
    {34, 957, 1, A::Exato},  // person kind: F, J or O
    {35, 958, 20, A::BrancosDireita},  // tax id or state registration
    {36, 978, 150, A::BrancosDireita},  // blank
    {37, 1128, 20, A::BrancosDireita},  // blank
    {38, 1148, 255, A::BrancosDireita},  // blank
    {39, 1403, 100, A::BrancosDireita},  // blank
    {40, 1503, 14, A::ZerosEsquerda},  // zero
    {41, 1517, 50, A::BrancosDireita},  // blank
    {42, 1567, 14, A::ZerosEsquerda},  // zero
    {43, 1581, 14, A::ZerosEsquerda},  // zero
    {44, 1595, 1, A::Exato},  // 2
    {45, 1596, 1, A::Exato},  // 2
    {46, 1597, 14, A::ZerosEsquerda},  // zero
    {47, 1611, 20, A::ZerosEsquerda},  // zero
    {48, 1631, 100, A::BrancosDireita},  // municipality again
    {49, 1731, 2, A::BrancosDireita},  // state again
    {50, 1733, 14, A::ZerosEsquerda},  // ISS again
    {51, 1747, 5, A::ZerosEsquerda},  // ISS rate again
    {52, 1752, 10, A::BrancosDireita},  // blank
    {53, 1762, 6, A::Exato},  // issue month
    {54, 1768, 33, A::BrancosDireita},  // blank
};
inline const QList<CampoFixo> kItem = {
    {1, 1, 1, A::Exato},  // "2"
    {2, 2, 8, A::ZerosEsquerda},  // the note's sequence
    {3, 10, 8, A::ZerosEsquerda},  // its items
    {4, 18, 14, A::ZerosEsquerda},  // quantity, 4 decimals
    {5, 32, 2, A::Exato},  // "UN"
    {6, 34, 19, A::ZerosEsquerda},  // unit value, 9 decimals
    {7, 53, 19, A::ZerosEsquerda},  // total, 9 decimals
    {8, 72, 911, A::BrancosDireita},  // service and observation
    {9, 983, 118, A::BrancosDireita},  // blank
};
inline const QList<CampoFixo> kVencimento = {
    {1, 1, 1, A::Exato},  // "3"
    {2, 2, 8, A::ZerosEsquerda},  // the note's sequence
    {3, 10, 2, A::ZerosEsquerda},  // 1
    {4, 12, 8, A::Exato},  // earliest due date
    {5, 20, 14, A::ZerosEsquerda},  // services
};
inline const QList<CampoFixo> kRodape = {
    {1, 1, 1, A::Exato},  // "9"
    {2, 2, 4, A::ZerosEsquerda},  // RPS
    {3, 6, 14, A::ZerosEsquerda},  // services
    {4, 20, 14, A::ZerosEsquerda},  // deductions
    {5, 34, 14, A::ZerosEsquerda},  // ISS
};
// clang-format on

}  // namespace zuli::nfse::texto::smarapd
