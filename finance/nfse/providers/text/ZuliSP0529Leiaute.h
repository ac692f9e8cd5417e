#pragma once
// The records of system 20's upload file, as positions; the generator writes
// from these tables and the tests read the file back through them.
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::sp0529 {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kCabecalho = {
    {1, 1, 1, A::Exato},            // "1"
    {2, 2, 3, A::ZerosEsquerda},    // file version
    {3, 5, 8, A::ZerosEsquerda},    // office's municipal registration
    {4, 13, 8, A::Exato},           // first issue date
    {5, 21, 8, A::Exato},           // last issue date
};
inline const QList<CampoFixo> kRps = {
    {1, 1, 1, A::Exato},              // "2"
    {2, 2, 12, A::BrancosDireita},    // RPS number
    {3, 14, 8, A::Exato},             // issue date
    {4, 22, 1, A::Exato},             // place of service: 1 here, 2 elsewhere
    {5, 23, 15, A::ZerosEsquerda},    // services
    {6, 38, 5, A::BrancosDireita},    // municipal service code
    {7, 43, 4, A::ZerosEsquerda},     // ISS rate
    {8, 47, 15, A::ZerosEsquerda},    // withheld ISS
    {9, 62, 15, A::ZerosEsquerda},    // IRRF
    {10, 77, 15, A::ZerosEsquerda},   // PIS
    {11, 92, 15, A::ZerosEsquerda},   // COFINS
    {12, 107, 15, A::ZerosEsquerda},  // CSLL
    {13, 122, 15, A::ZerosEsquerda},  // INSS
    {14, 137, 14, A::BrancosDireita}, // client's tax id
    {15, 151, 8, A::Exato},           // due date
    {16, 159, 255, A::BrancosDireita},// observation
    {17, 414, 15, A::ZerosEsquerda},  // zero
    {18, 429, 3, A::ZerosEsquerda},   // "001"
    {19, 432, 12, A::BrancosDireita}, // blanks
};
inline const QList<CampoFixo> kItem = {
    {1, 1, 1, A::Exato},               // "3"
    {2, 2, 12, A::BrancosDireita},     // RPS number
    {3, 14, 15, A::ZerosEsquerda},     // quantity, 4 decimals
    {4, 29, 5, A::BrancosDireita},     // "UM"
    {5, 34, 255, A::BrancosDireita},   // service name
    {6, 289, 15, A::ZerosEsquerda},    // unit value, 4 decimals
};
inline const QList<CampoFixo> kTomador = {
    {1, 1, 1, A::Exato},               // "4"
    {2, 2, 14, A::BrancosDireita},     // client's tax id
    {3, 16, 12, A::BrancosDireita},    // RPS number
    {4, 28, 50, A::BrancosDireita},    // client's name
    {5, 78, 20, A::BrancosDireita},    // municipal registration, "0" elsewhere
    {6, 98, 20, A::BrancosDireita},    // state registration
    {7, 118, 50, A::BrancosDireita},   // street
    {8, 168, 50, A::BrancosDireita},   // municipality
    {9, 218, 2, A::BrancosDireita},    // state
    {10, 220, 8, A::ZerosEsquerda},    // postal code
    {11, 228, 50, A::BrancosDireita},  // e-mail
    {12, 278, 50, A::BrancosDireita},  // blanks
};
inline const QList<CampoFixo> kRodape = {
    {1, 1, 1, A::Exato},               // "9"
    {2, 2, 7, A::ZerosEsquerda},       // records 2, 3 and 4
};
// clang-format on

}  // namespace zuli::nfse::texto::sp0529
