#pragma once
// The records of system 14's upload file, as positions; the generator writes
// from these tables and the tests read the file back through them.
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::pe0132 {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kCabecalho = {
    {1, 1, 2, A::Exato},             // "10"
    {2, 3, 3, A::Exato},             // "003"
    {3, 6, 1, A::ZerosEsquerda},     // office's tax id kind
    {4, 7, 14, A::ZerosEsquerda},    // office's tax id
    {5, 21, 15, A::ZerosEsquerda},   // municipal registration
    {6, 36, 8, A::Exato},            // first issue date
    {7, 44, 8, A::Exato},            // last issue date
};
inline const QList<CampoFixo> kRps = {
    {1, 1, 2, A::Exato},               // "20"
    {2, 3, 1, A::Exato},               // "0"
    {3, 4, 5, A::BrancosDireita},      // series, the replaced one's when replacing
    {4, 9, 15, A::ZerosEsquerda},      // number, the replaced one's when replacing
    {5, 24, 8, A::Exato},              // issue date
    {6, 32, 1, A::Exato},              // "1"
    {7, 33, 1, A::ZerosEsquerda},      // client's kind: 1, 2, or 3 abroad
    {8, 34, 14, A::ZerosEsquerda},     // client's tax id
    {9, 48, 15, A::ZerosEsquerda},     // municipal registration, here only
    {10, 63, 15, A::ZerosEsquerda},    // state registration
    {11, 78, 115, A::BrancosDireita},  // name
    {12, 193, 3, A::BrancosDireita},   // street type
    {13, 196, 125, A::BrancosDireita}, // street
    {14, 321, 10, A::BrancosDireita},  // number
    {15, 331, 60, A::BrancosDireita},  // complement
    {16, 391, 72, A::BrancosDireita},  // district
    {17, 463, 50, A::BrancosDireita},  // municipality
    {18, 513, 2, A::BrancosDireita},   // state
    {19, 515, 8, A::ZerosEsquerda},    // postal code
    {20, 523, 11, A::BrancosDireita},  // blank
    {21, 534, 80, A::BrancosDireita},  // e-mail
    {22, 614, 2, A::ZerosEsquerda},    // nature of the operation
    {23, 616, 50, A::BrancosDireita},  // municipality of the place of service
    {24, 666, 2, A::BrancosDireita},   // its state
    {25, 668, 2, A::ZerosEsquerda},    // special taxation regime
    {26, 670, 1, A::ZerosEsquerda},    // Simples Nacional
    {27, 671, 1, A::Exato},            // "0"
    {28, 672, 4, A::BrancosDireita},   // municipal service code, points removed
    {29, 676, 20, A::ZerosEsquerda},   // CNAE
    {30, 696, 5, A::ZerosEsquerda},    // ISS rate
    {31, 701, 15, A::ZerosEsquerda},   // services
    {32, 716, 15, A::ZerosEsquerda},   // zero
    {33, 731, 15, A::ZerosEsquerda},   // zero
    {34, 746, 15, A::ZerosEsquerda},   // zero
    {35, 761, 15, A::ZerosEsquerda},   // COFINS
    {36, 776, 15, A::ZerosEsquerda},   // CSLL
    {37, 791, 15, A::ZerosEsquerda},   // INSS
    {38, 806, 15, A::ZerosEsquerda},   // IRRF
    {39, 821, 15, A::ZerosEsquerda},   // PIS
    {40, 836, 15, A::ZerosEsquerda},   // zero
    {41, 851, 15, A::ZerosEsquerda},   // ISS
    {42, 866, 1, A::Exato},            // ISS withheld: 1, else 0
    {43, 867, 8, A::Exato},            // issue date again
    {44, 875, 15, A::BrancosDireita},  // building work
    {45, 890, 15, A::BrancosDireita},  // blank
    {46, 905, 5, A::BrancosDireita},   // own series when replacing
    {47, 910, 15, A::ZerosEsquerda},   // own number when replacing
    {48, 925, 30, A::BrancosDireita},  // blank
    {49, 955, 4000, A::BrancosDireita},// description
};
inline const QList<CampoFixo> kRodape = {
    {1, 1, 2, A::Exato},               // "90"
    {2, 3, 8, A::ZerosEsquerda},       // details
    {3, 11, 15, A::ZerosEsquerda},     // services
    {4, 26, 15, A::ZerosEsquerda},     // zero
    {5, 41, 15, A::ZerosEsquerda},     // zero
    {6, 56, 15, A::ZerosEsquerda},     // zero
};
// clang-format on

}  // namespace zuli::nfse::texto::pe0132
