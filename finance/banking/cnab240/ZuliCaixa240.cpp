#include "ZuliCaixa240.h"

#include <platform/finance/nosso_numero.h>
#include <platform/text.h>

using namespace platform;
using zuli::remessa::ValoresGravar;

namespace zuli::cnab240::caixa {

QString SoDigitos(const QString& t) {
  QString d;
  for (const QChar c : t)
    if (c.isDigit()) d += c;
  return d;
}

QString Cedente(const Execucao& e) { return e.Texto("CodigoCedente").trimmed(); }

QString Agencia4(const Execucao& e) {
  return QString::number(e.Inteiro("NumeroAgencia")).right(4).rightJustified(4, u'0');
}

QString Codigo(const Execucao& e, int n) {
  QString d = SoDigitos(Cedente(e));
  if (d.isEmpty()) d = QStringLiteral("0");
  return d.mid(3, 8).rightJustified(n, u'0');
}

QString Dv1(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Codigo(e, 8)); }
QString Dv2(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 8)); }
QString Dv3(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 12)); }

QString Convenio(const Execucao& e) { return Agencia4(e) + SoDigitos(Cedente(e)).right(12).rightJustified(12, u'0'); }

bool Sete(const Execucao& e) { return zuli::banco::EhCodigoBeneficiario7DigitosCEF(Cedente(e)); }

bool Registrada(const ValoresGravar& v) { return InteiroOu(v._ATipoCobranca, 0) == 1; }

Campos CedenteCom(int de, const QString& cedente, int n) {
  if (cedente.size() > n) return {{de, n, N, cedente, "Código do Cedente"}};  // refuses
  return {{de, n, A, cedente.leftJustified(n, u'0')}};
}

Campos FimCabecalhoArquivo(const Execucao& e, const char* versao, const QString& reservado) {
  return GeracaoArquivo(e, Limpar(e.Texto("NomeBanco")), e.data) + Campos{
                                                                       {158, 6, N, e.numeroLido, "Número do arquivo"},
                                                                       {164, 3, A, versao},
                                                                       {167, 5, A, "00000"},
                                                                       {172, 20, A, ""},
                                                                       {192, 20, A, reservado},
                                                                       {212, 29, A, ""},
                                                                   };
}

Registro InicioCabecalhoLote(const Execucao& e, const char* versao) {
  return Registro(QStringLiteral("Header do lote"),
                  {
                      {1, 3, X, e.banco},
                      {4, 10, A, "00011R0100"},
                      {14, 3, A, versao},
                      {17, 1, A, ""},
                      {18, 1, N, e.Texto("TipoInscr"), "Tipo de Inscrição do Escritório"},
                      {19, 15, N, DigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
                  });
}

Campos FimCabecalhoLote(const Execucao& e) {
  const QString msg = e.v->_AMensagem;
  return {
      {74, 30, A, Limpar(e.Texto("NomeEscrit"))},
      {104, 40, A, Limpar(msg.left(40))},
      {144, 40, A, Limpar(msg.size() > 40 ? msg.mid(40) : QString())},
      {184, 8, N, e.numeroLido, "Número do arquivo"},
      {192, 8, D8, e.data},
      {200, 8, N, 0},
      {208, 33, A, ""},
  };
}

Campos Agencia(int de, const Execucao& e) {
  const QString digito = e.Texto("DigitoAgencia");
  return {
      {de, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
      {de + 5, 1, N, digito.trimmed().isEmpty() ? QStringLiteral("0") : digito, "Dígito da Agência"},
  };
}

Campos CarteiraP(const Execucao& e) {
  const ValoresGravar& v = *e.v;
  const int carteira = InteiroOu(v._ACarteira, 0);
  return {
      {58, 1, A, carteira == 11 || carteira == 12 || carteira == 14 ? "1" : "3"},
      {59, 1, A, Registrada(v) ? "1" : "2"},
      {60, 1, A, "2"},
      {61, 1, A, v._AEmissaoBoleto},
  };
}

Campos TituloP(const Execucao& e) {
  const ValoresGravar& v = *e.v;
  const QDate vencimento = e.DataDe("DataVctoCR");
  const int juro = InteiroOu(v._AJuro, 3);
  const bool comJuro = juro == 1 || juro == 2;
  const bool baixa = v._ABxaDevolucao.trimmed() == QLatin1String("1");
  return {
      {63, 11, A, e.Texto("NumeroDctoCR")},
      {74, 4, A, ""},
      {78, 8, D8, vencimento},
      {86, 15, V, e.ValorDe("ValorCR"), "Valor do Título"},
      {101, 6, A, "000000"},
      {107, 2, N, v._AEspecieTitulo, "Espécie do Título"},
      {109, 1, A, "N"},
      {110, 8, D8, e.DataDe("DataEmissaoCR")},
      {118, 1, A, v._AJuro},
      // "1" from the day after the due date; no interest: zeros.
      {119, 8, D8,
       !comJuro                            ? QDate()
       : juro == 1 && vencimento.isValid() ? vencimento.addDays(1)
                                           : vencimento},
      {127, 15, V, comJuro ? e.ValorDe("TaxaJuroConta") : Decimal(), "Juros de Mora"},
      {142, 1, A, "0"},
      {143, 53, N, 0},
      {196, 25, A, e.Texto("NumeroDctoCR")},
      {221, 1, A, v._AProtesto},
      {222, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"),
       "Dias para Protesto"},
      {224, 1, A, v._ABxaDevolucao},
      {225, 3, N, baixa ? InteiroOu(v._ABxaDevolucaoDias, 0) : 0, "Dias para Baixa/Devolução"},
      {228, 2, A, "09"},
  };
}

Registro SegmentoQ(Execucao& e, const char* tipo) {
  Registro q = e.Segmento(u'Q');
  q += PagadorQ(e, DigitosOuZero(e.Texto("InscrFederalCli")));
  q += {
      {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")), "CEP do Pagador"},
      {137, 15, A, Limpar(e.Texto("NomeMunic"))},
      {152, 2, A, e.Texto("SiglaEstado")},
      {154, 1, A, tipo},
      {155, 15, N, 0},
      {170, 71, A, ""},
  };
  return q;
}

Campos MultaR(const Execucao& e, const QDate& data) {
  const QString tipo = e.v->_AMulta.trimmed();
  const Decimal taxa = e.ValorDe("TaxaMultaConta");
  return {
      {66, 1, A, e.v->_AMulta},
      {67, 8, D8, data},
      {75, 15, V,
       tipo == QLatin1String("0")   ? Decimal()
       : tipo == QLatin1String("1") ? taxa.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                                    : taxa,
       "Multa"},
      {90, 151, A, ""},
  };
}

}  // namespace zuli::cnab240::caixa
