// The FEBRABAN standard records of the CNAB 240 charge, every position stated
// once, in the values most layouts write. A layout takes a record from here
// and states over it, with Trocar, only the rows where its bank departs.
#include "ZuliCnab240.h"

#include <platform/text.h>

using namespace platform;

namespace zuli::cnab240 {

Registro CabecalhoArquivoPadrao(const Execucao& e, const char* versao) {
  return Registro(QStringLiteral("Header do arquivo"),
                  {
                      {1, 3, X, e.banco},
                      {4, 4, A, "0000"},  // 4-7: batch 0
                      {8, 1, A, "0"},     // 8: record type
                      {9, 9, A, ""},
                      {18, 1, N, e.Texto("TipoInscr"), "Tipo de Inscrição do Escritório"},
                      {19, 14, N, Nutil::SoDigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
                      {33, 20, A, ""},  // 33-52: the bank's agreement
                      {53, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
                      {58, 1, AD, e.Texto("DigitoAgencia").trimmed()},
                      {59, 12, N, e.Inteiro("NumeroConta"), "Conta"},
                      {71, 1, AD, e.Texto("DigitoConta").trimmed()},
                      {72, 1, A, ""},  // 72: agency and account's digit
                      {73, 30, A, Limpar(e.Texto("NomeEscrit"))},
                      {103, 30, A, Limpar(e.Texto("NomeBanco"))},
                      {133, 10, A, ""},
                      {143, 1, A, "1"},  // 143: a remittance
                      {144, 8, D8, e.data},
                      {152, 6, A, e.agora.toString(QStringLiteral("HHmmss"))},
                      {158, 6, N, e.numeroLido, "Número do arquivo"},
                      {164, 3, X, versao},
                      {167, 5, A, "00000"},  // 167-171: recording density
                      {172, 20, A, ""},      // 172-191: the bank's reserve
                      {192, 20, A, ""},      // 192-211: the company's reserve
                      {212, 29, A, ""},
                  });
}

Registro CabecalhoLotePadrao(const Execucao& e, const char* versao) {
  return Registro(QStringLiteral("Header do lote"),
                  {
                      {1, 3, X, e.banco},
                      {4, 4, A, "0001"},  // 4-7: batch 1
                      {8, 1, A, "1"},     // 8: record type
                      {9, 1, A, "R"},     // 9: a remittance
                      {10, 2, A, "01"},   // 10-11: charge
                      {12, 2, A, ""},
                      {14, 3, X, versao},
                      {17, 1, A, ""},
                      {18, 1, N, e.Texto("TipoInscr"), "Tipo de Inscrição do Escritório"},
                      {19, 15, N, Nutil::SoDigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
                      {34, 20, A, ""},  // 34-53: the bank's agreement
                      {54, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
                      {59, 1, AD, e.Texto("DigitoAgencia").trimmed()},
                      {60, 12, N, e.Inteiro("NumeroConta"), "Conta"},
                      {72, 1, AD, e.Texto("DigitoConta").trimmed()},
                      {73, 1, A, ""},
                      {74, 30, A, Limpar(e.Texto("NomeEscrit"))},
                      {104, 40, A, ""},  // 104-143 and 144-183: messages
                      {144, 40, A, ""},
                      {184, 8, N, e.numeroLido, "Número do arquivo"},
                      {192, 8, D8, e.hoje},
                      {200, 8, N, 0},  // 200-207: credit date
                      {208, 33, A, ""},
                  });
}

Registro SegmentoPPadrao(Execucao& e) {
  const remessa::ValoresGravar& v = *e.v;
  const bool doBanco = v._AEmissaoBoleto.trimmed() == QLatin1String("3");
  const int protesto = InteiroOu(v._AProtesto, 0);
  Registro p = e.Segmento(u'P');
  p += {
      {18, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
      {23, 1, AD, e.Texto("DigitoAgencia").trimmed()},
      {24, 12, N, e.Inteiro("NumeroConta"), "Conta"},
      {36, 1, AD, e.Texto("DigitoConta").trimmed()},
      {37, 1, A, ""},
      // Zeros when the bank numbers the title.
      {38, 20, AI, doBanco ? QStringLiteral("00000000000000000") : e.Texto("NossoNumero").remove(u'-').trimmed(),
       "Nosso Número"},
      {58, 1, N, v._ACarteira, "Carteira"},
      {59, 1, A, "1"},  // 59: registered
      {60, 1, A, "1"},  // 60: a traditional document
      {61, 1, A, v._AEmissaoBoleto},
      {62, 1, A, v._AEmissaoBoleto.trimmed() == QLatin1String("1") ? "1" : "2"},  // who sends it
      {63, 15, A, e.Texto("NumeroDctoCR")},
      {78, 8, D8, e.DataDe("DataVctoCR")},
      {86, 15, V, e.ValorDe("ValorCR"), "Valor do Título"},
      {101, 5, A, "00000"},  // 101-106: the collecting agency
      {106, 1, A, ""},
      {107, 2, N, v._AEspecieTitulo, "Espécie do Título"},
      {109, 1, A, "N"},  // 109: not accepted
      {110, 8, D8, e.DataDe("DataEmissaoCR")},
      {118, 1, A, v._AJuro},
      {119, 8, N, 0},
      {127, 15, V, JuroMora(e), "Juros de Mora"},
      {142, 1, A, "0"},  // 142-165: no discount
      {143, 8, N, 0},
      {151, 15, N, 0},
      {166, 15, N, 0},  // 166-180: IOF
      {181, 15, N, 0},  // 181-195: rebate
      {196, 25, A, e.Texto("NumeroDctoCR")},
      {221, 1, A, v._AProtesto},
      {222, 2, N, protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), "Dias para Protesto"},
      {224, 1, A, "0"},  // 224-227: write-off
      {225, 3, A, ""},
      {228, 2, A, "09"},  // 228-229: reais
      {230, 10, N, 0},
      {240, 1, A, ""},
  };
  return p;
}

Registro SegmentoQPadrao(Execucao& e) {
  Registro q = e.Segmento(u'Q');
  q += PagadorSegmentoQ(e, {});
  return q;
}

Registro SegmentoRPadrao(Execucao& e) {
  Registro r = e.Segmento(u'R');
  r += {
      {18, 1, A, "0"},  // 18-65: no second and no third discount
      {19, 8, N, 0},    {27, 15, N, 0},           {42, 1, A, "0"},  {43, 8, N, 0},
      {51, 15, N, 0},   {66, 1, A, e.v->_AMulta}, {67, 8, N, 0},    {75, 15, V, Multa(e), "Multa"},
      {90, 10, A, ""},                                             // 90-99: information to the payer
      {100, 40, A, ""},                                            // 100-179: messages 3 and 4
      {140, 40, A, ""}, {180, 20, A, ""},         {200, 8, N, 0},  // 200-231: no debit in account
      {208, 3, N, 0},   {211, 5, N, 0},           {216, 1, A, ""},  {217, 12, N, 0},
      {229, 1, A, ""},  {230, 1, A, ""},          {231, 1, A, "0"}, {232, 9, A, ""},
  };
  return r;
}

Registro TrailerLotePadrao(const Execucao& e) {
  return Registro(QStringLiteral("Trailer do lote"),
                  {
                      {1, 3, X, e.banco},
                      {4, 4, A, "0001"},
                      {8, 1, A, "5"},
                      {9, 9, A, ""},
                      {18, 6, N, e.segmentos + 2, "Quantidade de registros do lote"},
                      {24, 6, N, 0},  // 24-115: the titles and totals of each kind of charge
                      {30, 17, N, 0},
                      {47, 6, N, 0},
                      {53, 17, N, 0},
                      {70, 6, N, 0},
                      {76, 17, N, 0},
                      {93, 6, N, 0},
                      {99, 17, N, 0},
                      {116, 8, A, ""},  // 116-123: the notice of entry
                      {124, 117, A, ""},
                  });
}

Registro TrailerArquivoPadrao(const Execucao& e, const QString& contas) {
  return Registro(QStringLiteral("Trailer do arquivo"),
                  {
                      {1, 3, X, e.banco},
                      {4, 4, A, "9999"},
                      {8, 1, A, "9"},
                      {9, 9, A, ""},
                      {18, 6, A, "000001"},  // one batch
                      {24, 6, N, e.segmentos + 4, "Quantidade de registros do arquivo"},
                      {30, 6, A, contas},  // accounts for reconciliation
                      {36, 205, A, ""},
                  });
}

}  // namespace zuli::cnab240
