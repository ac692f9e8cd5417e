// System 46 (Bauhaus): "Lote_RPS_<lote>.txt" for upload, one record of 3443
// characters per note with provider and client in full, the municipalities
// by their secondary codes and the office's CMC; no header, no trailer.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliBauhausLeiaute.h"
#include "ZuliGerarTextoFixo.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

// Turns each note into one fixed-position record whose 58 values follow the order of
// bauhaus::kRps. GerarRPS drives the work: it computes the note total, has the description packed
// from it, then gathers dates, codes, party data and withholdings into one call to Registro. The
// total and the item count are members, so the packing must come after the total and before the
// record. A municipality without a usable secondary code, or a bad CMC, is reported with the
// messages below and written as 0, and the record is still built.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBauhausSemSecundario",
     "´Município %s (%s - %s - %s) deve possuir a respectiva identificação no campo Código Secundário. Por favor, "
     "verifique o cadastro do município."},
    {"ZuliSBauhausSemCmc",
     "O escritório deve possuir um número de cadastro CMC. Por favor, informe o mesmo no campo \"Cadastro Mobiliário "
     "Contribuintes\" da configuração do escritório."},
    {"ZuliSBauhausCmcInvalido",
     "O número de cadastro CMC \"%s\" do escritório é inválido. Por favor, verifique o campo \"Cadastro Mobiliário "
     "Contribuintes\" da configuração do escritório."},
};

// A fixed comma, whatever the locale: 1234.5 is "0000000001234,50" once filled.
QString Dinheiro(const Decimal& v) { return rps::IntFormatFloat(Nutil::RoundValor(v, 2), 2).replace(u'.', u','); }

// The office's tax id is a numeric field.
class TZuliDPGerarArqRPSBauhaus : public TZuliTextoSoRps<TZuliGerarTextoFixo> {
  Q_OBJECT
 public:
  void GerarRPS() override;
  QString MontarDiscriminacao();
  QDate PegarDataPrestacaoServico();

 private:
  qint64 CodigoSecundario(qint64 codigoRais, const char* rotulo);
  qint64 Cmc();
  // Set by GerarRPS before it calls MontarDiscriminacao, which uses it as the value of the single
  // item when the office has a standard description.
  Decimal FValorTotalNota;
  // Counted by MontarDiscriminacao and written as field 23; it restarts at 0 for each note, so
  // nothing carries over from the previous one.
  int FQtdeItens = 0;
};

// The complement's own service date wins; a null one falls back to the note's base date. GerarRPS
// keeps just year and month: 15/03/2024 goes out as 202403.
QDate TZuliDPGerarArqRPSBauhaus::PegarDataPrestacaoServico() {
  const Field& f = Complemento(FCtx.ixComplemDATAPRESTACAOSERVICO, "ixComplemDATAPRESTACAOSERVICO");
  return f.isNull() ? Nota(FCtx.ixDATABASENS, "ixDATABASENS").asDate() : f.asDate();
}

// Packs the items into one text and leaves their number in FQtdeItens. Both results belong
// together, so a change to which items are packed must keep the count in step.
QString TZuliDPGerarArqRPSBauhaus::MontarDiscriminacao() {
  // The quantity is fixed at 1, so unit value and total are the same figure. "Consultoria" at 150
  // gives "~UN~1~Consultoria~150.00~150.00", with a point here and not the comma of the money
  // fields. A tilde inside the text is removed because it would read as a separator.
  const auto item = [](const QString& texto, const Decimal& valor) {
    const QString v = rps::IntFormatFloat(Nutil::RoundValor(valor, 2), 2);
    return QStringLiteral("~UN~1~") + QString(texto).remove(u'~') + u'~' + v + u'~' + v;
  };
  const rps::TCfgEscritorio& cfg = FCtx.FCfgEscritorio;
  const QString crlf = QStringLiteral("\r\n");
  QString texto;
  FQtdeItens = 0;
  // A standard description stands for the whole note: one item at the note's total. This path adds
  // no "~@@" mark, withholdings or due date, and does not move the item dataset.
  if (!cfg.DescrPadraoServicos.trimmed().isEmpty()) {
    FQtdeItens = 1;
    texto = item(cfg.DescrPadraoServicos, FValorTotalNota);
  } else {
    Dataset& itens = *FCtx.curSERVICONOTAITEM;
    const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
    for (itens.first(); !itens.eof(); itens.next()) {
      // Items that ItemDescrito turns down are left out of both the text and the count.
      if (!ItemDescrito(campo(FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").asInteger(), cfg)) continue;
      ++FQtdeItens;
      texto += item(TextoItem(FCtx), campo(FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal());
    }
    texto += QStringLiteral("~@@");
    // The loop ends past the last item; the dataset goes back to its first row before the helpers
    // below receive the context.
    itens.first();
    texto += Retencoes(FCtx, crlf) + u' ';
    // The due date is looked up just for notes whose VISTAPRAZO is 2, and an invalid date adds no
    // text.
    if (Nota(FCtx.ixServicoNotaVISTAPRAZO, "ixServicoNotaVISTAPRAZO").asInteger() == 2) {
      const QDate vencimento = rps::PegarDataVencimentoNF(
          FCtx.FParCodigoEscrit, Nota(FCtx.ixNUMERONS, "ixNUMERONS").asInteger(), FCtx.FParSerieNF);
      if (vencimento.isValid())
        texto += QStringLiteral("Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + crlf;
    }
  }
  texto = rps::IntercalarStringsComSeparador(
      {texto, Nota(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString(), FCtx.FParObservacao}, crlf);
  // Line breaks serve only as joints while the text is built. Each CRLF becomes one space, since a
  // break inside the field would split the note's record over two lines.
  texto.replace(crlf, QStringLiteral(" "));
  Nutil::LimparString(texto);
  return texto;
}

// Finds the municipality by its RAIS code and returns its secondary code as a number. The label
// completes the message, telling the user which of the three municipalities of the note lacks the
// code.
qint64 TZuliDPGerarArqRPSBauhaus::CodigoSecundario(qint64 codigoRais, const char* rotulo) {
  // Code 0 means no municipality, so no query is made and the result is 0.
  const QVariant linha = codigoRais == 0 ? QVariant()
                                         : nDMSQLDataSet().PegarValorCampo(
                                               QStringLiteral("MUNICIPIO"),
                                               QStringLiteral("CODIGOMUNIC, NOMEMUNIC, SIGLAESTADO, CODIGOSECUND"),
                                               QStringLiteral("CODIGORAIS = ?"), {codigoRais});
  // A municipality the register does not hold is written 0, unreported.
  if (linha.isNull()) return 0;
  // Positions follow the column list of the query: 3 is the secondary code, 0 to 2 identify the
  // municipality in the message.
  const QVariantList v = linha.toList();
  bool ok = false;
  // " 25300 " gives 25300; an empty text, "12A" and "0" are all reported as missing.
  const qint64 codigo = v.value(3).toString().trimmed().toLongLong(&ok);
  if (ok && codigo != 0) return codigo;
  RelatarProblemaGeracaoRPS(
      Vdconsts::text("ZuliSBauhausSemSecundario", QString::fromUtf8(rotulo), v.value(0).toString(),
                     v.value(1).toString().trimmed(), v.value(2).toString().trimmed()),
      true);
  return 0;
}

// A null field and an unusable one get different messages. Text that leaves no digits, or a number
// too large for 64 bits, fails the conversion and counts as invalid.
qint64 TZuliDPGerarArqRPSBauhaus::Cmc() {
  const Field& f = Nota(FCtx.ixServicoNotaNUMEROCADMOBCONTRIB, "ixServicoNotaNUMEROCADMOBCONTRIB");
  if (f.isNull()) {
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSBauhausSemCmc"), true);
    return 0;
  }
  const QString digitos = Nutil::SoDigitos(f.asString());
  bool ok = false;
  const qint64 cmc = digitos.toLongLong(&ok);
  if (!ok) {
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSBauhausCmcInvalido", f.asString()), true);
    return 0;
  }
  return cmc;
}

void TZuliDPGerarArqRPSBauhaus::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return nota(ix, cache).asString().trimmed(); };
  FValorTotalNota = rps::CalcularValorTotalNota(FCtx);
  const QString total = Dinheiro(FValorTotalNota);
  // Built ahead of the value list because it walks the item dataset and sets the count that field
  // 23 reads.
  const QString descricao = MontarDiscriminacao();
  // Whatever the helpers below read from the item dataset comes from its first row.
  FCtx.curSERVICONOTAITEM->first();
  const QString zero = QStringLiteral("0");
  const auto dinheiro = [&](int ix, const char* cache) { return Dinheiro(nota(ix, cache).asDecimal()); };
  // Values are matched to the table by position, so adding or dropping one shifts all that follow.
  // The cut lengths repeat the table's widths, such as 2000 for field 21, and must change with
  // them. The list is evaluated in order, so problems are reported in field order: place of
  // service, CMC, office, client.
  Registro(
      bauhaus::kRps,
      {// 1-20: the note and its values
       zero, QStringLiteral("1"), QString(), PegarDataPrestacaoServico().toString(QStringLiteral("yyyyMM")), zero,
       QString::number(Nutil::LimparStrToInteger(
           Complemento(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString(), 0)),
       texto(FCtx.ixNUMERONS, "ixNUMERONS"), zero, QStringLiteral("1"),
       nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("dd/MM/yyyy")),
       QStringLiteral("1"), zero, zero, total,
       TextoCortado(Complemento(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").asString(), 7),
       rps::PegarCodigoMunicipalNumeric(FCtx), total, Dinheiro(rps::PegarAliquota(FCtx)),
       Dinheiro(rps::PegarValorIss(FCtx)), rps::PegarTemIssRetido(FCtx),
       // 21-25: description, place, items, total, CMC
       TextoCortado(descricao, 2000),
       QString::number(CodigoSecundario(rps::PegarCodigoMunicipioPrestacaoServico(FCtx), "da prestação do serviço")),
       QString::number(FQtdeItens), total, QString::number(Cmc()),
       // 26-37: the office
       TextoCortado(rps::PegarRazaoSocialEscrit(FCtx), 115), TextoCortado(rps::PegarNomeFantasiaEscrit(FCtx), 60),
       Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx)),
       TextoCortado(
           texto(FCtx.ixDESCRTIPOLOGRAD, "ixDESCRTIPOLOGRAD") + u' ' + texto(FCtx.ixENDERECOESTAB, "ixENDERECOESTAB"),
           125),
       TextoCortado(texto(FCtx.ixNUMENDERESTAB, "ixNUMENDERESTAB"), 10),
       TextoCortado(texto(FCtx.ixCOMPLENDERESTAB, "ixCOMPLENDERESTAB"), 60),
       TextoCortado(texto(FCtx.ixBAIRROENDERESTAB, "ixBAIRROENDERESTAB"), 60),
       QString::number(CodigoSecundario(nota(FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger(),
                                        "do prestador de serviço")),
       TextoCortado(texto(FCtx.ixSIGLAESTADOESCRIT, "ixSIGLAESTADOESCRIT"), 2),
       Nutil::LimparStrToAlphaNumeric(rps::PegarCEPPrestador(FCtx)),
       TextoCortado(texto(FCtx.ixEMAILESTAB, "ixEMAILESTAB"), 80),
       TextoCortado(texto(FCtx.ixServicoNotaDDDFONEESTAB, "ixServicoNotaDDDFONEESTAB") +
                        texto(FCtx.ixServicoNotaNUMEROFONEESTAB, "ixServicoNotaNUMEROFONEESTAB"),
                    11),
       // 38-49: the client
       ValidarCliente(), QString::number(nota(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger()),
       TextoCortado(texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO"), 115),
       TextoCortado(
           texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE") + u' ' + texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"),
           125),
       TextoCortado(texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"), 10),
       TextoCortado(texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"), 60),
       TextoCortado(texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"), 60),
       QString::number(
           CodigoSecundario(nota(FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asInteger(), "do tomador de serviço")),
       TextoCortado(texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO"), 2), PegarCepTomador(),
       TextoCortado(texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"), 80),
       TextoCortado(
           texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE") + texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"),
           11),
       // 50-58: the withholdings
       QString(), QStringLiteral("1"), Dinheiro(Decimal()),
       dinheiro(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"),
       dinheiro(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
       dinheiro(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"),
       dinheiro(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"),
       dinheiro(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"), Dinheiro(Decimal())});
}

// Initialising this object registers the class factory under the quoted name, which does not
// follow a rename of the class.
const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSBauhaus",
                                                             fabrica<TZuliDPGerarArqRPSBauhaus>));

}  // namespace

#include "ZuliDPGerarArqRPSBauhaus.moc"
