#pragma once
// The records of system 10's upload file (Blumenau), as positions; the
// generator writes from these tables and the tests read the file back
// through them. The detail ends with the description, of its own length.
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::sc0037 {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kCabecalho = {
    {1, 1, 1, A::Exato},             // "1"
    {2, 2, 3, A::Exato},             // "002"
    {3, 5, 15, A::ZerosEsquerda},    // office's municipal registration
    {4, 20, 8, A::Exato},            // first issue date
    {5, 28, 8, A::Exato},            // last issue date
};
inline const QList<CampoFixo> kRps = {
    {1, 1, 1, A::Exato},               // "2"
    {2, 2, 1, A::Exato},               // "0"
    {3, 3, 5, A::BrancosDireita},      // series
    {4, 8, 15, A::ZerosEsquerda},      // RPS number
    {5, 23, 8, A::Exato},              // issue date
    {6, 31, 1, A::Exato},              // situation letter
    {7, 32, 15, A::ZerosEsquerda},     // services
    {8, 47, 15, A::ZerosEsquerda},     // deductions, zero
    {9, 62, 8, A::ZerosEsquerda},      // municipal service code
    {10, 70, 5, A::ZerosEsquerda},     // ISS rate
    {11, 75, 1, A::Exato},             // ISS withheld: 1 or 0
    {12, 76, 1, A::Exato},             // 2 for a company, else 1
    {13, 77, 14, A::ZerosEsquerda},    // client's tax id
    {14, 91, 15, A::ZerosEsquerda},    // municipal registration
    {15, 106, 15, A::ZerosEsquerda},   // state registration
    {16, 121, 115, A::BrancosDireita}, // name
    {17, 236, 3, A::BrancosDireita},   // street type
    {18, 239, 100, A::BrancosDireita}, // street
    {19, 339, 10, A::BrancosDireita},  // number
    {20, 349, 60, A::BrancosDireita},  // complement
    {21, 409, 72, A::BrancosDireita},  // district
    {22, 481, 50, A::BrancosDireita},  // municipality
    {23, 531, 2, A::BrancosDireita},   // state
    {24, 533, 8, A::BrancosDireita},   // postal code
    {25, 541, 80, A::BrancosDireita},  // e-mail
    {26, 621, 15, A::ZerosEsquerda},   // COFINS
    {27, 636, 15, A::ZerosEsquerda},   // CSLL
    {28, 651, 15, A::ZerosEsquerda},   // INSS
    {29, 666, 15, A::ZerosEsquerda},   // IRRF
    {30, 681, 15, A::ZerosEsquerda},   // PIS
    {31, 696, 1000, A::Livre},         // description
};
inline const QList<CampoFixo> kRodape = {
    {1, 1, 1, A::Exato},              // "9"
    {2, 2, 7, A::ZerosEsquerda},      // details
    {3, 9, 15, A::ZerosEsquerda},     // services
    {4, 24, 15, A::ZerosEsquerda},    // deductions, zero
    {5, 39, 15, A::ZerosEsquerda},    // COFINS
    {6, 54, 15, A::ZerosEsquerda},    // CSLL
    {7, 69, 15, A::ZerosEsquerda},    // INSS
    {8, 84, 15, A::ZerosEsquerda},    // IRRF
    {9, 99, 15, A::ZerosEsquerda},    // PIS
};
// clang-format on

}  // namespace zuli::nfse::texto::sc0037
