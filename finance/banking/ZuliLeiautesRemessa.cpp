#include "ZuliLeiautesRemessa.h"

#include <algorithm>

namespace zuli::remessa {

namespace {

bool Em(int v, const std::vector<int>& l) { return std::find(l.begin(), l.end(), v) != l.end(); }

// Layout 45 (Bradesco 240) has no row: the bank refuses it.
const LinhaLeiaute Linhas[] = {
    {{1}, {1}, "TZuliRemDestBB240", Ajuste::CarteiraVariacao},
    {{1}, {24}, "TZuliRemDestBB250", Ajuste::Nenhum},
    {{1}, {28}, "TZuliRemDestSICOOB240", Ajuste::Nenhum},
    {{4}, {38}, "TZuliRemDestNORDESTE400", Ajuste::Nenhum},
    {{8, 33, 351, 353}, {17}, "TZuliRemDestSANTANDER240", Ajuste::DiaMulta},
    {{27}, {9}, "TZuliRemDestBESC400", Ajuste::Nenhum},
    {{41}, {23}, "TZuliRemDestBANRISUL400", Ajuste::AceiteByte},
    {{41}, {25}, "TZuliRemDestBANRISULSacado", Ajuste::Nenhum},
    {{84}, {47}, "TZuliRemDestUniprime400", Ajuste::Nenhum},
    {{85}, {31}, "TZuliRemDestCECRED240", Ajuste::Nenhum},
    {{91, 136}, {16}, "TZuliRemDestUnicredBra400", Ajuste::Nenhum},
    {{91, 136}, {32}, "TZuliRemDestUnicred400", Ajuste::Ocorrencia},
    {{91, 136}, {50}, "TZuliRemDestUnicred240", Ajuste::Ocorrencia},
    {{104}, {3}, "TZuliRemDestCEF240", Ajuste::Nenhum},
    {{104}, {27}, "TZuliRemDestCEF240", Ajuste::Sigcb},
    {{104}, {4}, "TZuliRemDestCEF400", Ajuste::Nenhum},
    {{237}, {15, 16, 35}, "TZuliRemDestBRADESCO", Ajuste::Bradesco},
    {{237}, {39}, "TZuliRemDestSICOOBBradesco400", Ajuste::Correspondente},
    {{275, 356}, {5}, "TZuliRemDestREAL240", Ajuste::Nenhum},
    {{341}, {19}, "TZuliRemDestITAU400", Ajuste::DiaMulta},
    {{389}, {37}, "TZuliRemDestMERCANTIL400", Ajuste::Nenhum},
    {{399}, {21}, "TZuliRemDestHSBC240", Ajuste::Nenhum},
    {{409}, {11}, "TZuliRemDestUNIBANCO400", Ajuste::Nenhum},
    {{422}, {46}, "TZuliRemDestSAFRA400", Ajuste::AceiteLogico},
    {{748}, {7}, "TZuliRemDestSICREDI400", Ajuste::Negativacao},
    {{756}, {13, 30}, "TZuliRemDestBANCOOB400", Ajuste::Ocorrencia},
    {{756}, {26, 29}, "TZuliRemDestBANCOOB240", Ajuste::Bancoob240},
};

}  // namespace

QString ListaLeiautes() {
  return QStringLiteral(
      "AILOS - Padrão CNAB 240=31;BANCOOB - Padrão 400=13;BANCOOB - Padrão 240=26;Banrisul - Padrão 400=23;"
      "Banrisul - Padrão 400 Verso Sacado=25;BB - Padrão CNAB 240=1;BB - Padrão 250=24;BESC - Padrão 400=9;"
      "Bradesco - Padrão 400=15;Bradesco - Padrão 400 - Unicred=16;Bradesco - Padrão 400 - Unicred - SC=35;"
      "Bradesco - Padrão 240=45;CEF - Padrão CNAB 240=3;CEF - Padrão CNAB 240 SIGCB=27;CEF - Padrão CNAB 400=4;"
      "HSBC - Padrão CNAB 240=21;Itaú - Padrão 400=19;Mercantil - Padrão CNAB 400=37;Nordeste - Padrão CNAB 400=38;"
      "Real - Padrão CNAB 240=5;Safra - Padrão CNAB 400=46;Santander - Padrão 240=17;SICOOB - Padrão 240 - PR=28;"
      "SICOOB - Padrão 240=29;SICOOB - Padrão 400=30;SICOOB - Padrão CNAB 400 - Corresp. Bradesco=39;"
      "Sicredi - Padrão 400=7;Unibanco - Padrão 400=11;Unicred - Padrão CNAB 240=50;Unicred - Padrão CNAB 400=32;"
      "Uniprime - Padrão CNAB 400=47");
}

const LinhaLeiaute* LinhaDoLeiaute(int banco, int leiaute) {
  for (const LinhaLeiaute& l : Linhas)
    if (Em(banco, l.bancos) && Em(leiaute, l.leiautes)) return &l;
  return nullptr;
}

}  // namespace zuli::remessa
