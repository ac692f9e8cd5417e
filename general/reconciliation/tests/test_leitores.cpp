// The statement readers: each form loads in file order; bad files are
// refused naming the line or the kind, and mangled copies never crash.
#include "../KuxLeitorExtrato.h"
#include "fixture_extratos.h"
#include "mutacao.h"

#include <platform/error.h>

#include <gtest/gtest.h>

using kux::extrato::LerExtrato;
using kux::extrato::LinhaLida;
using kux::extrato::NomeTipoArquivo;
using kux::extrato::ValoresTipoArquivo;

namespace {

QString resumo(const std::vector<LinhaLida>& linhas) {
  QStringList s;
  for (const LinhaLida& l : linhas)
    s << QStringLiteral("%1 %2 %3 %4 %5")
             .arg(l.data.toString(Qt::ISODate))
             .arg(l.tipoMov)
             .arg(l.valor.toString(), l.descricao, l.documento);
  return s.join(u'|');
}

QString recusa(int tipo, const QByteArray& conteudo) {
  try {
    LerExtrato(tipo, conteudo);
  } catch (const platform::Error& e) {
    return e.mensagem();
  }
  return QStringLiteral("aceito");
}

const QString esperado = QStringLiteral(
    "2026-12-02 -1 1500.00 DEPOSITO EM DINHEIRO 123|2026-12-03 1 89.90 TARIFA BANCARIA |2026-12-05 1 250.00 CHEQUE "
    "COMPENSADO 000451");

TEST(LeitoresExtrato, CadaFormaCarregaNaOrdemDoArquivo) {
  using namespace extratos;
  const QByteArray trnsSgml = trnSgml("20261202", "1500.00", "DEPOSITO EM DINHEIRO", "A1", "123") +
                              trnSgml("20261203120000[-3:BRT]", "-89,90", "TARIFA BANCARIA", "A2") +
                              trnSgml("20261205", "-250.00", "CHEQUE  COMPENSADO", "A3", "000451");
  EXPECT_EQ(resumo(LerExtrato(2, ofxSgml(trnsSgml))), esperado);
  EXPECT_EQ(resumo(LerExtrato(1, ofc(trnsSgml))), esperado);
  QByteArray xml = ofxXml(trnXml("20261202", "1500.00", "DEPOSITO EM DINHEIRO", "A1") +
                          trnXml("20261203", "-89.90", "TARIFA BANCARIA", "A2") +
                          trnXml("20261205", "-250.00", "CHEQUE COMPENSADO", "A3"));
  EXPECT_EQ(resumo(LerExtrato(2, xml)), QString(esperado).replace(" 123|", " |").replace(" 000451", " "));
  const QString b = QStringLiteral("341");
  const QByteArray cnab = cnab240(b, {segmentoE(b, "02122026", 150000, 'C', "DEPOSITO EM DINHEIRO", "123"),
                                      segmentoE(b, "03122026", 8990, 'D', "TARIFA BANCARIA", ""),
                                      segmentoE(b, "05122026", 25000, 'D', "CHEQUE COMPENSADO", "000451")});
  EXPECT_EQ(resumo(LerExtrato(9, cnab)), esperado);
  EXPECT_EQ(LerExtrato(2, ofxSgml(trnsSgml)).at(1).linha, 24);
}

TEST(LeitoresExtrato, ArquivosRuinsRecusadosPelaLinhaSemNadaCarregado) {
  using namespace extratos;
  const QByteArray bom = trnSgml("20261202", "10.00", "A", "1");
  const QString b = QStringLiteral("748");
  QString curto = segmentoE(b, "02122026", 100, 'C', "X", "");
  curto.chop(1);
  const QByteArray cnabBom = cnab240(b, {segmentoE(b, "02122026", 100, 'C', "X", "")});
  struct Caso {
    const char* nome;
    int tipo;
    QByteArray conteudo;
    QString trecho;
  } casos[] = {
      {"sem DTPOSTED", 2, ofxSgml(bom + "<STMTTRN>\n<TRNAMT>5.00\n<FITID>2\n<MEMO>B\n</STMTTRN>\n"),
       "linha 24: lançamento sem a data (DTPOSTED)"},
      {"valor 12,3x", 2, ofxSgml(trnSgml("20261202", "12,3x", "A", "1")), "linha 19: valor \"12,3x\" inválido"},
      {"truncado", 2, ofxSgml(bom).left(ofxSgml(bom).indexOf("<MEMO>")), "arquivo truncado"},
      {"truncado sem </OFX>", 2, ofxSgml(bom).left(ofxSgml(bom).indexOf("</BANKTRANLIST>")), "falta </OFX>"},
      {"data 31/02 OFX", 2, ofxSgml(trnSgml("20260231", "1.00", "A", "1")), "linha 18: data \"20260231\" inválida"},
      {"XML mal formado", 2, ofxXml(trnXml("20261202", "1.00", "A", "1")).replace("</MEMO>", "</MEM>"), "linha"},
      {"CNAB de 239", 3, cnab240(b, {curto}), "linha 3: registro com 239 caracteres"},
      {"data 31/02 CNAB", 3, cnab240(b, {segmentoE(b, "31022026", 100, 'C', "X", "")}),
       "linha 3: data \"31022026\" inválida"},
      {"CNAB truncado", 3, cnabBom.left(cnabBom.size() - 244), "falta o trailer"},
      {"OFX escolhido como OFC", 1, ofxSgml(bom), "não é um extrato do tipo \"OFC\""},
      {"OFC escolhido como OFX", 2, ofc(bom), "não é um extrato do tipo \"OFX\""},
      {"OFX escolhido como CNAB", 5, ofxSgml(bom), "não é um extrato do tipo \"237 Bradesco - CNAB 240\""},
      {"CNAB de outro banco", 9, cnabBom, "não é um extrato do tipo \"341 Itaú - CNAB 240\""},
      {"Bradesco CNAB 200", 7, cnabBom, "Tipo de arquivo 7 desconhecido."},
      {"Itaú CNAB 200", 8, cnabBom, "Tipo de arquivo 8 desconhecido."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(recusa(c.tipo, c.conteudo).contains(c.trecho)) << recusa(c.tipo, c.conteudo).toStdString();
  }
}

// The combo offers only the kinds read: the CNAB 200 statements (7, 8) are out,
// the others keep their numbers.
TEST(LeitoresExtrato, OComboOfereceSoOsTiposLidos) {
  EXPECT_EQ(ValoresTipoArquivo().toStdString(),
            "OFC=1;OFX=2;748 Sicredi - CNAB 240=3;041 Banrisul - CNAB 240=4;237 Bradesco - CNAB 240=5;"
            "027 Besc - CNAB 240=6;341 Itaú - CNAB 240=9;399 HSBC - CNAB 240=10;373 CEF - CNAB 240=11");
  EXPECT_TRUE(NomeTipoArquivo(7).isEmpty());
  EXPECT_TRUE(NomeTipoArquivo(8).isEmpty());
}

// Amounts are exact and bounded by the column (NUMERIC(18,2): 16 digits
// before the comma); texts pass the platform's rule for outside values; a
// file is in one encoding. Each refusal names its line and field.
TEST(LeitoresExtrato, ValoresETextosDeForaPelaRegraDaPlataforma) {
  using namespace extratos;
  const QString b = QStringLiteral("341");
  struct Caso {
    const char* nome;
    int tipo;
    QByteArray conteudo;
    QString esperado;  // a piece of the refusal, or the reading of an accepted file
  } casos[] = {
      {"valor de 23 dígitos", 2, ofxSgml(trnSgml("20261202", "99999999999999999999999.99", "A", "1")),
       "linha 19: TRNAMT: o valor 99999999999999999999999,99 não cabe na coluna, que guarda até 16 dígito(s) antes "
       "da vírgula e 2 depois."},
      {"valor de 17 dígitos", 2, ofxSgml(trnSgml("20261202", "-10000000000000000.00", "A", "1")),
       "linha 19: TRNAMT: o valor 10000000000000000,00 não cabe"},
      {"valor de 16 dígitos", 2, ofxSgml(trnSgml("20261202", "9999999999999999.99", "A", "1")),
       "2026-12-02 -1 9999999999999999.99 A "},
      {"U+0085 na descrição", 2, ofxXml(trnXml("20261202", "1.00", "PIX\xC2\x85RECEBIDO", "1")),
       "linha 7: O campo \"MEMO\" contém o caractere de controle U+0085"},
      {"U+202E na descrição", 2, ofxXml(trnXml("20261202", "1.00", "PIX \xE2\x80\xAEOD", "1")),
       "linha 7: O campo \"MEMO\" contém o caractere de direção do texto U+202E"},
      {"controle no FITID", 2, ofxSgml(trnSgml("20261202", "1.00", "A", "1\x1B")),
       "linha 20: O campo \"FITID\" contém o caractere de controle U+001B"},
      {"UTF-8 e depois Windows-1252", 2,
       ofxSgml(trnSgml("20261202", "1.00", "Honor\xC3\xA1rios", "1") +
               trnSgml("20261203", "2.00", "Honor\xE1rios", "2")),
       "a linha 30 não está na codificação das linhas anteriores"},
      {"Windows-1252 do começo ao fim", 2,
       ofxSgml(trnSgml("20261202", "1.00", "Honor\xE1rios", "1") + trnSgml("20261203", "2.00", "Servi\xE7o", "2")),
       "2026-12-02 -1 1.00 Honorários |2026-12-03 -1 2.00 Serviço "},
      {"controle na descrição do CNAB", 9,
       cnab240(b, {segmentoE(b, "02122026", 100, 'C', QStringLiteral("TARIFA\x01X"), "")}),
       "linha 3: O campo \"descrição\" contém o caractere de controle U+0001"},
      {"CNAB com uma linha em UTF-8", 9,
       cnab240(b, {segmentoE(b, "02122026", 100, 'C', QStringLiteral("SERVI\u00C7O"), ""),
                   segmentoE(b, "03122026", 100, 'C', QStringLiteral("SERVIXO"), "")})
           .replace("SERVIXO", "SERVI\xC3\x87O"),
       "a linha 4 não está na codificação"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QString obtido;
    try {
      obtido = resumo(LerExtrato(c.tipo, c.conteudo));
    } catch (const platform::Error& e) {
      obtido = e.mensagem();
    }
    EXPECT_TRUE(obtido.contains(c.esperado)) << obtido.toStdString();
  }
}

TEST(LeitoresExtrato, CopiasEstragadasSaoLidasOuRecusadas) {
  using namespace extratos;
  const QByteArray validos[][2] = {
      {"2", ofxSgml(trnSgml("20261202", "1500.00", "DEPOSITO", "A1") + trnSgml("20261203", "-9.90", "TARIFA", "A2"))},
      {"2", ofxXml(trnXml("20261202", "1500.00", "DEPOSITO", "A1"))},
      {"1", ofc(trnSgml("20261202", "1.00", "X", "1"))},
      {"11", cnab240("373", {segmentoE("373", "02122026", 100, 'C', "X", "1")})},
  };
  for (const auto& v : validos) {
    const int tipo = v[0].toInt();
    platform::test::LerMutacoes(v[1], {.maximo = 600}, [&](const QByteArray& copia) {
      try {
        for (const LinhaLida& l : LerExtrato(tipo, copia)) {
          EXPECT_TRUE(l.data.isValid());
          EXPECT_GT(l.valor.sign(), 0);
          EXPECT_TRUE(l.tipoMov == 1 || l.tipoMov == -1);
        }
      } catch (const platform::Error& e) {
        EXPECT_FALSE(e.mensagem().isEmpty());
      }
    });
  }
}

}  // namespace
