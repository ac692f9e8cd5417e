#pragma once
// The records of system 21's upload files, as positions: the old layout for
// notes issued before 23/02/2015 and layout 2 from that day on. The generator
// writes from these tables and the tests read the files back through them.
#include <QDate>

#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::sp0563 {

// The first day of layout 2: a constant, never a text read under the locale.
inline const QDate kInicioLayout2{2015, 2, 23};

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kCabecalho = {
    {1, 1, 1, A::Exato},            // "1"
    {2, 2, 3, A::Exato},            // "001" or "002"
    {3, 5, 8, A::ZerosEsquerda},    // office's municipal registration
    {4, 13, 8, A::Exato},           // first issue date of the range
    {5, 21, 8, A::Exato},           // last issue date of the range
};
// Fields 1 to 25, alike in both layouts.
#define ZULI_SP0563_RPS \
    {1, 1, 1, A::Exato},               /* "2", or "6" in layout 2 */ \
    {2, 2, 5, A::BrancosDireita},      /* "RPS" */ \
    {3, 7, 5, A::BrancosDireita},      /* series */ \
    {4, 12, 12, A::ZerosEsquerda},     /* number */ \
    {5, 24, 8, A::Exato},              /* issue date */ \
    {6, 32, 1, A::Exato},              /* situation */ \
    {7, 33, 15, A::ZerosEsquerda},     /* services */ \
    {8, 48, 15, A::ZerosEsquerda},     /* deductions, zero */ \
    {9, 63, 5, A::ZerosEsquerda},      /* municipal service code */ \
    {10, 68, 4, A::ZerosEsquerda},     /* ISS rate */ \
    {11, 72, 1, A::Exato},             /* ISS withheld: 1, else 2 */ \
    {12, 73, 1, A::Exato},             /* client's kind: 1, 2, or 3 abroad */ \
    {13, 74, 14, A::ZerosEsquerda},    /* client's tax id */ \
    {14, 88, 8, A::ZerosEsquerda},     /* municipal registration, here only */ \
    {15, 96, 12, A::BrancosDireita},   /* state registration */ \
    {16, 108, 75, A::BrancosDireita},  /* name */ \
    {17, 183, 3, A::BrancosDireita},   /* street type */ \
    {18, 186, 50, A::BrancosDireita},  /* street */ \
    {19, 236, 10, A::BrancosDireita},  /* number */ \
    {20, 246, 30, A::BrancosDireita},  /* complement */ \
    {21, 276, 30, A::BrancosDireita},  /* district */ \
    {22, 306, 50, A::BrancosDireita},  /* municipality */ \
    {23, 356, 2, A::BrancosDireita},   /* state */ \
    {24, 358, 8, A::ZerosEsquerda},    /* postal code */ \
    {25, 366, 75, A::BrancosDireita}   /* e-mail */
inline const QList<CampoFixo> kRpsAntigo = {
    ZULI_SP0563_RPS,
    {26, 441, 1000, A::BrancosDireita}, // description
};
inline const QList<CampoFixo> kRpsLayout2 = {
    ZULI_SP0563_RPS,
    {26, 441, 15, A::ZerosEsquerda},    // PIS
    {27, 456, 15, A::ZerosEsquerda},    // COFINS
    {28, 471, 15, A::ZerosEsquerda},    // INSS
    {29, 486, 15, A::ZerosEsquerda},    // IRRF
    {30, 501, 15, A::ZerosEsquerda},    // CSLL
    {31, 516, 15, A::ZerosEsquerda},    // the five above
    {32, 531, 5, A::ZerosEsquerda},     // zero
    {33, 536, 10, A::BrancosDireita},   // blank
    {34, 546, 12, A::ZerosEsquerda},    // zero
    {35, 558, 12, A::ZerosEsquerda},    // zero
    {36, 570, 7, A::ZerosEsquerda},     // place of service, for F, B, N and V
    {37, 577, 210, A::BrancosDireita},  // blank
    {38, 787, 1000, A::BrancosDireita}, // description
};
#undef ZULI_SP0563_RPS
inline const QList<CampoFixo> kRodape = {
    {1, 1, 1, A::Exato},               // "9"
    {2, 2, 7, A::ZerosEsquerda},       // details
    {3, 9, 15, A::ZerosEsquerda},      // services
    {4, 24, 15, A::ZerosEsquerda},     // zero
};
// clang-format on

}  // namespace zuli::nfse::texto::sp0563
