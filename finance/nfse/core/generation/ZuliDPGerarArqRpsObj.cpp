/*
 * Turns the notes under the cursors of FCtx into two in-memory tables, one row per RPS and one per
 * service item, and lets a pluggable generator make the batch text from them. A pluggable
 * transmitter may then send that text. DefinirGeradorTransmissor has to come before Executar, and
 * GerarLote empties the tables, has them filled and runs the generator last. GerarNFSe sends what
 * it reads back from the batch file, so GravarLoteEmArquivo has to run before it. The certificate,
 * once known, is carried in FCertificadoUtilizado from sending to the later query.
 */
#include "ZuliDPGerarArqRpsObj.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QFileInfo>
#include <QScopeGuard>

#include "TnValorIBPT.h"

using namespace platform;
namespace rps = zuli::rps;
namespace nfse = zuli::nfse;

namespace {

// Compared as text with the IBGE code GerarRPS derives for the note. A match blanks a special tax
// regime other than "0" and strips the leading zeros of the office's municipal registration.
inline constexpr const char* MunicipioSemRegime = "4204202";
// The value of FSistemaNFSe whose test environment gets the fixed values near the end of GerarRPS.
inline constexpr int SistemaIntersol = 136;

// The value of a cached column of the current row; null when the source lacks it.
QVariant Ler(const Dataset* ds, int ix) {
  // Layouts query different columns, so a negative or too large index is an ordinary case here and
  // reads as null, as do a closed and an empty dataset. Callers need no check of their own.
  if (!ds || !ds->active() || ix < 0 || ix >= ds->fieldCount() || ds->isEmpty()) return {};
  return ds->field(ix).value();
}
// Null becomes an empty text, so a flag compared with "1" counts as off when its column is absent.
QString LerTexto(const Dataset* ds, int ix) { return Ler(ds, ix).toString().trimmed(); }
Decimal LerDecimal(const Dataset* ds, int ix) { return Decimal::fromVariant(Ler(ds, ix)); }

// A code for an integer column: null when it is no number.
QVariant Inteiro(const QString& codigo) {
  // An empty text or one with letters fails the conversion and gives null, not 0: "4204202"
  // becomes the number 4204202, "42A" becomes null.
  bool ok = false;
  const qint64 v = codigo.toLongLong(&ok);
  return ok ? QVariant(v) : QVariant();
}

// A mapper field may be a null pointer; its value is then dropped without a message.
void Por(Field* f, const QVariant& v) {
  if (f) f->setValue(v);
}

}  // namespace

// Both tables take their columns from the mappers that later address them, so a new column belongs
// in the mapper's Colunas, not here.
TZuliDPGerarArqRpsObj::TZuliDPGerarArqRpsObj() {
  FCdsRps = std::make_unique<Dataset>();
  FCdsRps->setFieldDefs(nfse::TnMapperRps::Colunas());
  FCdsRps->createDataSet();
  FCdsItensNota = std::make_unique<Dataset>();
  FCdsItensNota->setFieldDefs(nfse::TnMapperItensNota::Colunas());
  FCdsItensNota->createDataSet();
}

TZuliDPGerarArqRpsObj::~TZuliDPGerarArqRpsObj() = default;

// Takes ownership of both. The generator is required, since Executar throws without it; a null
// transmitter is allowed and makes GerarNFSe return at once.
void TZuliDPGerarArqRpsObj::DefinirGeradorTransmissor(std::unique_ptr<nfse::TnGeradorLote> gerador,
                                                      std::unique_ptr<nfse::TnTransmitidorLote> transmissor) {
  FGeradorLote = std::move(gerador);
  FTransmitidorLote = std::move(transmissor);
}

void TZuliDPGerarArqRpsObj::Executar() {
  // Checked before any work, because ExecutarGerador uses the pointer without a test.
  if (!FGeradorLote) throw Error(Vdconsts::text("ZuliSRpsObjSemGerador"));
  // A certificate left from an earlier run of the same object must not reach this run's first
  // transmission.
  FCertificadoUtilizado.clear();
  TZuliDPGerarArqRPSAbrasfWSGenerico::Executar();
}

// Asks the generator, as the limit belongs to the provider's format; 0 when none is set yet.
int TZuliDPGerarArqRpsObj::PegarNroRPSLoteLimite() { return FGeradorLote ? FGeradorLote->PegarQtdeMaximaRps() : 0; }

TCfgNfse TZuliDPGerarArqRpsObj::PegarCfgNfse() {
  // A stored configuration wins even in a run that only generates. GerarLote, ExecutarGerador and
  // GerarNFSe each call this and hold their own copy.
  if (auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit)) return *cfg;
  // A run that only generates needs no stored configuration.
  if (FCtx.FIgnorarEnvio) {
    TCfgNfse vazia;
    // Any value but "2" keeps the fixed test values of GerarRPS out, so a run without
    // configuration gets the note's real data.
    vazia.tipoAmbiente = QStringLiteral("1");
    return vazia;
  }
  throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
}

void TZuliDPGerarArqRpsObj::GerarLote() {
  // Held in a member because GerarRPS, which takes no parameters, reads the environment from it.
  // The guard below releases it on every exit, exceptions included.
  FCfgNfse = std::make_unique<TCfgNfse>(PegarCfgNfse());
  const auto liberar = qScopeGuard([this] { FCfgNfse.reset(); });
  // Recreating the tables drops the rows of the previous batch; without it they would be generated
  // again with this one.
  FCdsRps->close();
  FCdsRps->createDataSet();
  FCdsItensNota->close();
  FCdsItensNota->createDataSet();
  PodeIncluirRpsNoLote();
  // Has to come last: it passes on both tables as they stand at this moment.
  ExecutarGerador();
}

// The result is always in the order state, federal, municipal, and GerarRPS reads it by position.
// Mode 1 applies a single rate, mode 2 the IBPT table; any other mode, a blank one included,
// returns default values.
std::array<Decimal, 3> TZuliDPGerarArqRpsObj::ValoresTransparencia(const Decimal& total) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* item = FCtx.curSERVICONOTAITEM.get();
  const int modo = LerTexto(nota, FCtx.ixUSALEITRANSPARENCIA).toInt();
  if (modo == 1) {
    Decimal aliquota;
    // The item's own rate needs both a value and its flag at "1"; failing either, the office
    // default is tried under its own flag. With neither, the rate keeps its initial value.
    if (!Ler(item, FCtx.ixALIQUOTALEITRANSP).isNull() && LerTexto(item, FCtx.ixUSALEITRANSP) == QLatin1String("1"))
      aliquota = LerDecimal(item, FCtx.ixALIQUOTALEITRANSP);
    else if (LerTexto(nota, FCtx.ixUSAALIQUOTAPADRAOTRANSP) == QLatin1String("1"))
      aliquota = LerDecimal(nota, FCtx.ixALIQUOTAPADRAOTRANSP);
    // The rate is a percentage and the result is rounded to cents: 250.00 at 3.5 gives 250.00 *
    // 3.5 / 100 = 8.75, returned in all three positions.
    const Decimal v = Nutil::RoundValor(Dividir(total * aliquota, Decimal::fromString(QStringLiteral("100"))), 2);
    return {v, v, v};
  }
  if (modo != 2) return {};
  // The rate of the note's own service: the IBPT code of its largest service
  // item, the office's when its services carry none.
  const QString estado = LerTexto(nota, FCtx.ixSIGLAESTADO);
  // Items without an IBPT code are left out before sorting: with 300.00 without code, 200.00 with
  // code B and 100.00 with code A, B is chosen. The item sequence settles equal values, so the
  // same note gives the same code each time.
  const std::unique_ptr<Dataset> servicos = Nutildb::ExecutarSQL(
      "SELECT S.CODIGOSERVICOIBPT FROM SERVICONOTAITEM I JOIN SERVICOESCRIT S ON S.CODIGOSERVICOESCRIT ="
      " I.CODIGOSERVICOESCRIT WHERE I.CODIGOESCRIT = ? AND I.SERIENS = ? AND I.NUMERONS = ? AND"
      " S.CODIGOSERVICOIBPT IS NOT NULL ORDER BY I.VALORTOTALSERVNOTAITEM DESC, I.SEQSERVNOTAITEM",
      {FCtx.FParCodigoEscrit, LerTexto(nota, FCtx.ixSERIENS), Ler(nota, FCtx.ixNUMERONS)});
  const QVariant codigoServico = servicos->isEmpty() ? QVariant() : servicos->field(0).value();
  const QVariant codigo = codigoServico.isNull() ? Ler(nota, FCtx.ixCODIGOSERVICOIBPT) : codigoServico;
  TnValorIBPT ibpt(estado, LerTexto(nota, FCtx.ixDESCRLEITRANSP));
  ibpt.SetValor(total);
  ibpt.SetFormato(QStringLiteral("#,##0.00"));
  if (!codigo.isNull()) {
    // The rate must cover the issue date, both end dates included. When no row matches, or there
    // is no code at all, no percentage is set and the calculation below still runs.
    const QVariant taxa = nDMSQLDataSet().PegarValorCampo(
        "LEITRANSPSERVICOALIQUOTA",
        "PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, PERCENTMUNICIPALALIQUOTA,"
        " CHAVEALIQUOTA, FONTEALIQUOTA",
        "CODIGOSERVICOIBPT = ? AND SIGLAESTADO = ? AND ? BETWEEN DATAINICIALALIQUOTA AND DATAFINALALIQUOTA",
        {codigo, estado, Ler(nota, FCtx.ixDATAEMISSAONS).toDate()});
    if (taxa.isValid() && !taxa.isNull()) {
      // The positions follow the column list of the query above; change both together.
      const QVariantList t = taxa.toList();
      ibpt.SetPercentual(TnValorIBPT::Federal, Decimal::fromVariant(t.value(0)));
      ibpt.SetPercentual(TnValorIBPT::Importado, Decimal::fromVariant(t.value(1)));
      ibpt.SetPercentual(TnValorIBPT::Estadual, Decimal::fromVariant(t.value(2)));
      ibpt.SetPercentual(TnValorIBPT::Municipal, Decimal::fromVariant(t.value(3)));
      ibpt.SetChave(t.value(4).toString());
      ibpt.SetFonte(t.value(5).toString());
    }
  }
  ibpt.CalcularImpostos();
  // This order differs from that of the percentages set above, and the import share is not
  // returned.
  return {ibpt.ValorImposto(TnValorIBPT::Estadual), ibpt.ValorImposto(TnValorIBPT::Federal),
          ibpt.ValorImposto(TnValorIBPT::Municipal)};
}

// Appends one row for the current note and posts it before adding its items. A problem with the
// data is reported while the row is still completed, so one run can show several problems.
void TZuliDPGerarArqRpsObj::GerarRPS() {
  Dataset* notaDs = FCtx.curCFGESCRITORIO.get();
  Dataset* complemDs = FCtx.curSERVICONOTACOMPLEM.get();
  Dataset* itemDs = FCtx.curSERVICONOTAITEM.get();
  // When the item cursor has run past the end, it goes back to the last row, because the tax
  // amounts and the unit below are read from the current item. An empty dataset is left alone and
  // reads as null.
  if (itemDs && itemDs->eof() && !itemDs->isEmpty()) itemDs->last();
  // Three short readers: n for the note's row, c for its complement, i for the current item as a
  // decimal.
  const auto& n = [&](int ix) { return Ler(notaDs, ix); };
  const auto& c = [&](int ix) { return Ler(complemDs, ix); };
  const auto& i = [&](int ix) { return LerDecimal(itemDs, ix); };

  const Decimal total = rps::CalcularValorTotalNota(FCtx);
  const bool issRetido = TemIssRetido();
  const bool semRegime =
      nfse::CodigoMunicipioIbge(Ler(notaDs, FCtx.ixServicoNotaCODIGOFEDERALCLIENTE),
                                Ler(notaDs, FCtx.ixCODIGOMUNICRAIS)) == QLatin1String(MunicipioSemRegime);

  FCdsRps->append();
  const nfse::TnMapperRps& m = FCdsRps->Map<nfse::TnMapperRps>();
  Por(m.NumeroLote, FCtx.FParLote);
  // The positions of the source cursors are kept with the row; 0 stands for a note without a
  // complement dataset.
  Por(m.IxCurEscritorio, notaDs->recNo());
  Por(m.IxCurComplemento, complemDs ? complemDs->recNo() : 0);
  Por(m.CodigoCliente, n(FCtx.ixCODIGOCLIENTE));
  Por(m.IdentificacaoRpsNumero, n(FCtx.ixNUMERONS));
  Por(m.IdentificacaoRpsSerie, FCtx.FParSerieNF);
  Por(m.IdentificacaoRpsTipo, QStringLiteral("1"));
  Por(m.DataEmissao, n(FCtx.ixDATAEMISSAONS));
  Por(m.NaturezaOperacao, c(FCtx.ixComplemNATUREZAOPERACAO));
  Por(m.NaturezaTributacao, n(FCtx.ixNATUREZATRIBUTACAO));
  Por(m.SituacaoTributaria, c(FCtx.ixComplemSITUACAOTRIBUTARIAIPM));
  const QVariant regime = c(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO);
  // In that one municipality a regime "3" is written as null while "0" stays "0"; elsewhere the
  // value goes through unchanged.
  Por(m.RegimeEspecialTributacao, semRegime && regime.toString().trimmed() != QLatin1String("0") ? QVariant() : regime);
  int situacaoSimples = c(FCtx.ixComplemOPTANTESIMPLESNACIONAL).toString().trimmed().toInt();
  bool optante = false;
  // The same stored code reads differently by system. A 2 gives situation 2 and opted 1 under
  // Sistema160, but situation 2 and opted 0 elsewhere; a 1 gives 0 and 0 under Sistema160, but 1
  // and 1 elsewhere.
  if (FCtx.FSistemaNFSe == SistemaNFSe::Sistema160) {
    optante = situacaoSimples == 2 || situacaoSimples == 3;
    if (!optante) situacaoSimples = 0;
  } else {
    optante = c(FCtx.ixComplemOPTANTESIMPLESNACIONAL).toString().trimmed() == QLatin1String("1");
  }
  Por(m.SituacaoPeranteSimplesNacional, situacaoSimples);
  Por(m.OptanteSimplesNacional, optante ? 1 : 0);
  Por(m.IncentivadorCultural, c(FCtx.ixComplemINCENTIVADORCULTURAL).toString().trimmed() == QLatin1String("1") ? 1 : 0);
  // Only an operation of exactly "0" gives status 1; a missing operation gives 0.
  Por(m.Status, n(FCtx.ixOPERACAO).toString().trimmed() == QLatin1String("0") ? 1 : 0);
  Por(m.ServicoValorServicos, total.toVariant());
  Por(m.ServicoValorBruto, n(FCtx.ixServicoNotaVALORSERVICO));
  Por(m.ServicoValorPis, i(FCtx.ixVALORPIS).toVariant());
  Por(m.ServicoValorCofins, i(FCtx.ixVALORCOFINS).toVariant());
  Por(m.ServicoValorInss, i(FCtx.ixVALORINSS).toVariant());
  Por(m.ServicoValorIr, i(FCtx.ixVALORIRRF).toVariant());
  Por(m.ServicoValorCsll, i(FCtx.ixVALORCSLL).toVariant());
  Por(m.ServicoAliqPis, n(FCtx.ixServicoNotaALIQPIS));
  Por(m.ServicoAliqCofins, n(FCtx.ixServicoNotaALIQCOFINS));
  Por(m.ServicoAliqInss, n(FCtx.ixServicoNotaALIQINSS));
  Por(m.ServicoAliqIr, n(FCtx.ixServicoNotaALIQIRRF));
  Por(m.ServicoAliqCsll, n(FCtx.ixServicoNotaALIQCSLL));
  Por(m.CodigoMunicRaisLocalTrib, c(FCtx.ixComplemCODIGOMUNICRAISLOCALTRIB));
  Por(m.NumeroProcesso, c(FCtx.ixComplemNUMEROPROCESSO));
  Por(m.ServicoIssRetido, issRetido ? 1 : 0);
  Por(m.ServicoValorIss, rps::PegarValorIss(FCtx).toVariant());
  // Without retention the column stays unset, which differs from a retained value of zero.
  if (issRetido) Por(m.ServicoValorIssRetido, i(FCtx.ixVALORISSRETIDO).toVariant());
  Por(m.ServicoBaseCalculo, total.toVariant());
  Por(m.ServicoBaseCalculoImpostos, total.toVariant());
  Por(m.ServicoAliquota, rps::PegarAliquota(FCtx).toVariant());
  Por(m.UnidadeCodigo, Ler(itemDs, FCtx.ixUNIDSERVICOESCRIT));
  // Federal withholdings are always deducted, ISS only when retained: 1000.00 less PIS 6.50,
  // COFINS 30.00, IRRF 15.00 and CSLL 10.00 gives 938.50, and a retained ISS of 50.00 brings it to
  // 888.50.
  Decimal liquido = total - i(FCtx.ixVALORPIS) - i(FCtx.ixVALORCOFINS) - i(FCtx.ixVALORINSS) - i(FCtx.ixVALORIRRF) -
                    i(FCtx.ixVALORCSLL);
  if (issRetido) liquido -= i(FCtx.ixVALORISSRETIDO);
  Por(m.ServicoValorLiquidoNfse, liquido.toVariant());
  Por(m.ServicoValorIncondicional,
      (rps::CalcularTotalServicosPorTipo(FCtx, -1) + rps::CalcularTotalServicosPorTipo(FCtx, -2)).toVariant());
  Por(m.ServicoItemListaServico, PegarCodigoMunicipalValidar());
  Por(m.ServicoCodigoCnae, c(FCtx.ixComplemCODIGOCNAESERVICO));
  Por(m.ServicoCodigoTributacaoMunicipio, c(FCtx.ixComplemCODIGOTRIBMUNICSERVICO));
  Por(m.ServicoCodigoTributacaoNacional, c(FCtx.ixComplemCODIGOTRIBMUNICSERVICO));
  Por(m.ServicoDiscriminacao, PegarDiscriminacao());
  // Every provider of the object model names municipalities by their IBGE
  // code (the ABRASF-form schemas, the JSON services, the gateways' city ids).
  Por(m.ServicoCodigoMunicipio, Inteiro(rps::PegarCodigoIbgePrestacaoServico(FCtx, true, "Servico/CodigoMunicipio")));
  // Written twice: as text in PrestadorCodigoRAIS, and through Inteiro in
  // PrestadorCodigoMunicipio, where a code that is no number becomes null.
  const QString municipioEscritorio = rps::PegarCodigoIbgeEscritorio(FCtx, "Prestador/CodigoMunicipio");
  Por(m.PrestadorCodigoRAIS, municipioEscritorio);
  Por(m.ServicoUF, rps::PegarUFPrestacaoServico(FCtx));
  Por(m.ServicoCodigoPais, rps::PegarCodigoPaisPrestacaoServico(FCtx));
  Por(m.ServicoBaseISS, n(FCtx.ixBASEISS));
  Por(m.ServicoBaseIRRF, n(FCtx.ixBASEIRRF).toString());
  Por(m.ServicoBaseINSS, n(FCtx.ixBASEINSS));
  Por(m.ServicoBasePIS, n(FCtx.ixBASEPIS));
  Por(m.ServicoBaseCOFINS, n(FCtx.ixBASECOFINS));
  Por(m.ServicoBaseCSLL, n(FCtx.ixBASECSLL));
  Por(m.ServicoBaseISSRetido, n(FCtx.ixBASEISSRETIDO));
  // Everything but 1 is written as 3, a missing value included.
  Por(m.ServicoVistaPrazo, n(FCtx.ixServicoNotaVISTAPRAZO).toInt() == 1 ? 1 : 3);
  Por(m.PrestadorCnpj, rps::PegarInscrFederalEscrit(FCtx));
  const QString inscricao = PegarInscrMunicEscrit();
  // In that municipality "000123" goes out as "123"; elsewhere the zeros stay.
  Por(m.PrestadorInscricaoMunicipal, semRegime ? TnUtilNFSE::RemoverZerosEsquerda(inscricao) : inscricao);
  Por(m.PrestadorInscricaoEstadual, Nutil::LimparStrToAlphaNumeric(LerTexto(notaDs, FCtx.ixInscrEstadPrestador)));
  Por(m.PrestadorCodigoMunicipio, Inteiro(municipioEscritorio));
  Por(m.PrestadorEnderecoNomeMunic, n(FCtx.ixNOMEMUNICESCRIT));
  Por(m.PrestadorEnderecoBairro, n(FCtx.ixBAIRROENDERESTAB));
  Por(m.PrestadorEnderecoComplemento, n(FCtx.ixCOMPLENDERESTAB));
  Por(m.PrestadorEnderecoLogradouro, n(FCtx.ixENDERECOESTAB));
  Por(m.PrestadorEnderecoNumero, n(FCtx.ixNUMENDERESTAB));
  Por(m.PrestadorEnderecoTipoLogradouro, n(FCtx.ixDESCRTIPOLOGRAD));
  Por(m.PrestadorNumeroFone, n(FCtx.ixServicoNotaNUMEROFONEESTAB));
  Por(m.PrestadorDDDFone, n(FCtx.ixServicoNotaDDDFONEESTAB));
  Por(m.PrestadorEmail, n(FCtx.ixEMAILESTAB));
  Por(m.TomadorInscrFederalTipo, n(FCtx.ixTIPOINSCR));
  Por(m.TomadorInscrFederal, rps::PegarInscrFederalTomador(FCtx));
  // The flag is 1 only for a stored 1, but the replaced number, series and type below are copied
  // whatever the flag says.
  Por(m.TemRPSSubstituido, c(FCtx.ixComplemRPSSUBSTITUIDO).toInt() == 1 ? 1 : 0);
  Por(m.NumeroRPSSubstituido, c(FCtx.ixComplemNUMERORPSSUBSTITUIDO));
  Por(m.SerieRPSSubstituido, c(FCtx.ixComplemSERIERPSSUBSTITUIDO));
  Por(m.TipoRPSSubstituido, c(FCtx.ixComplemTIPORPSSUBSTITUIDO));
  // A client without name keeps its row but fails the batch.
  if (n(FCtx.ixTOMADOR_RAZAO).isNull()) Problema(Vdconsts::text("ZuliSRpsAbrasfSemRazaoSocial"));
  Por(m.TomadorRazaoSocial, PegarRazaoSocialTomador());
  Por(m.TomadorEndereco, PegarEnderTomador(500));
  Por(m.TomadorEnderecoNumero, PegarNumeroEnderecoTomador());
  Por(m.TomadorEnderecoLogradouro, n(FCtx.ixENDERECOCLIENTE));
  Por(m.TomadorEnderecoTipoLogradouro, n(FCtx.ixLOGRADCLIENTE));
  Por(m.TomadorEnderecoComplemento, n(FCtx.ixCOMPLENDERCLIENTE));
  Por(m.PrestadorUF, n(FCtx.ixSIGLAESTADOESTAB));
  Por(m.TomadorEnderecoBairro, PegarBairroTomador(0));
  Por(m.TomadorEnderecoCodigoMunicipio, rps::PegarCodigoIbgeTomador(FCtx, "Tomador/Endereco/CodigoMunicipio"));
  Por(m.TomadorEnderecoUf, n(FCtx.ixSIGLAESTADO));
  Por(m.TomadorEnderecoPais, n(FCtx.ixCODIGOPAISESCRIT));
  Por(m.TomadorEnderecoNomePais, n(FCtx.ixServicoNotaNOMEPAISCLIENTE));
  Por(m.TomadorEnderecoCep, rps::PegarCEPTomador(FCtx));
  Por(m.TomadorContatoTelefone, PegarTelefoneCliente());
  Por(m.TomadorEmail, PegarEmailTomador());
  Por(m.PrestadorCEP, rps::PegarCEPPrestador(FCtx));
  Por(m.TomadorEnderecoNomeMunic, n(FCtx.ixNOMEMUNIC));
  Por(m.TomadorNomeFantasia, n(FCtx.ixTOMADOR_FANTASIA));
  Por(m.TomadorInscricaoMunicipal, n(FCtx.ixINSCRMUNIC));
  Por(m.TomadorInscricaoEstadual, n(FCtx.ixINSCRESTADTOMADOR));
  Por(m.TomadorContatoDDD, n(FCtx.ixDDDFONECLIENTE));
  // The municipality's test environment takes fixed test values, never production.
  if (FCtx.FSistemaNFSe == SistemaIntersol && FCfgNfse && FCfgNfse->tipoAmbiente.trimmed() == QLatin1String("2")) {
    // These overwrite values set earlier in the same row, so the block must stay below those
    // assignments and before the post.
    Por(m.PrestadorInscricaoMunicipal, QStringLiteral("555"));
    Por(m.ServicoCodigoTributacaoMunicipio, QStringLiteral("801110101"));
    Por(m.ServicoCodigoCnae, QStringLiteral("8011101"));
    Por(m.ServicoItemListaServico, QStringLiteral("1102"));
  }
  const std::array<Decimal, 3> transp = ValoresTransparencia(total);
  Por(m.ValorTotalTributacaoEstadual, transp[0].toVariant());
  Por(m.ValorTotalTributacaoFederal, transp[1].toVariant());
  Por(m.ValorTotalTributacaoMunicipal, transp[2].toVariant());
  FCdsRps->post();
  GerarItensNota();
}

// Adds one row per item of the note's service description; an empty list adds none.
void TZuliDPGerarArqRpsObj::GerarItensNota() {
  const QVariant numero = Ler(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMERONS);
  for (const rps::TnItemDiscriminacao& item : GerarItensDiscriminacao()) {
    FCdsItensNota->append();
    const nfse::TnMapperItensNota& m = FCdsItensNota->Map<nfse::TnMapperItensNota>();
    // Number and series are what ties an item row to its RPS row, so they must match the values
    // GerarRPS writes.
    Por(m.NumeroNS, numero);
    Por(m.SerieNS, FCtx.FParSerieNF);
    Por(m.Quantidade, item.Quantidade.toVariant());
    Por(m.Descricao, item.Descricao);
    Por(m.DescricaoServico, item.DescricaoServico);
    Por(m.ValorUnitario, item.ValorUnitario.toVariant());
    Por(m.ItemListaServico, item.ItemListaServico);
    Por(m.ValorInss, item.ValorInss.toVariant());
    Por(m.AliqIss, item.AliqIss.toVariant());
    Por(m.AliqIssRetido, item.AliqIssRetido.toVariant());
    Por(m.ValorIss, item.ValorIss.toVariant());
    Por(m.ValorIssRetido, item.ValorIssRetido.toVariant());
    FCdsItensNota->post();
  }
}

// Hands both tables to the generator and takes over its text. The request holds plain pointers to
// locals and members, so it is valid only during the Exec call.
void TZuliDPGerarArqRpsObj::ExecutarGerador() {
  const TCfgNfse cfg = PegarCfgNfse();
  nfse::TnGeradorLoteRequest req;
  req.CodigoEscrit = FCtx.FParCodigoEscrit;
  req.Cancelamento = FCtx.FParCancelamento;
  req.CdsItensNota = FCdsItensNota.get();
  req.CdsRps = FCdsRps.get();
  req.MapperRps = &FCdsRps->Map<nfse::TnMapperRps>();
  req.MapperItensNota = &FCdsItensNota->Map<nfse::TnMapperItensNota>();
  req.SomenteGeracao = FCtx.FIgnorarEnvio;
  req.CfgNfse = &cfg;
  req.PathArquivo = FCtx.FParPath;
  req.ParObservacao = FCtx.FParObservacao;
  nfse::TnGeradorLoteResponse resp;
  {
    // The inner block ends the progress display before the messages are shown; the request must
    // not be used after it, as its progress pointer is then gone.
    TnProgressoPadrao progresso(ProgressoDoForm());
    progresso.Iniciar(QStringLiteral("Gerando NFS-e"), 4);
    req.Progresso = &progresso;
    resp = FGeradorLote->Exec(req);
  }
  // Errors are reported rather than thrown, and the text and extension below are taken over
  // whatever the lists contain.
  for (const QString& e : resp.Erros) RelatarProblemaGeracaoRPS(e, true);
  for (const QString& a : resp.Avisos) MsgTree(TnTipoMensagem::ntMsgAviso, a);
  for (const QString& a : resp.Arquivos)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", a));
  // Only a cancellation run replaces the stored cancellation answer; other runs leave the earlier
  // one in place.
  if (FCtx.FParCancelamento == 1) FRetornoCancelamento = resp.RetornoCancelamento;
  FLote = resp.LoteGerado;
  FExtensao = resp.ExtensaoArquivo.isEmpty() ? QStringLiteral("xml") : resp.ExtensaoArquivo;
}

void TZuliDPGerarArqRpsObj::GravarLoteEmArquivo() {
  // The extension in the file name picks the writer, not FExtensao. Case is ignored and only the
  // last suffix counts: "lote.XML" is saved as UTF-8, "lote.xml.txt" takes the other path.
  if (QFileInfo(FNomeArquivoLoteRPS).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
    TnUtilNFSE::SalvarArquivoComoUTF8(FLote, FNomeArquivoLoteRPS);
  else
    Nutilarquivo::GravarArquivo(FLote, FNomeArquivoLoteRPS, true);
}

void TZuliDPGerarArqRpsObj::GerarNFSe() {
  // Both cases are normal ends, so no message is given.
  if (!FTransmitidorLote || FCtx.FIgnorarEnvio) return;
  const TCfgNfse cfg = PegarCfgNfse();
  nfse::TnTransmitidorLoteRequest req;
  req.NumeroNsInicial = static_cast<int>(Param(QStringLiteral("pNumNotaInicio")).GetAsInteger());
  req.NumeroNsFinal = static_cast<int>(Param(QStringLiteral("pNumNotaFinal")).GetAsInteger());
  req.Serie = FCtx.FParSerieNF;
  // Read from the file and not from FLote, so what is sent is what was written to disk.
  req.Lote = TnUtilNFSE::PegarConteudoArquivo(FNomeArquivoLoteRPS);
  req.CfgNfse = &cfg;
  req.NumeroLote = static_cast<int>(FCtx.FParLote);
  req.PastaLog = FCtx.FParPath;
  // Empty at the first transmission after Executar; later ones offer the certificate the
  // transmitter reported, which is stored again after each call.
  req.Certificado = FCertificadoUtilizado;
  req.QtdeRPSGerados = FQtdeRPSGerados;
  TnProgressoPadrao progresso(ProgressoDoForm());
  req.Progresso = &progresso;
  const nfse::TnTransmitidorLoteResponse resp = FTransmitidorLote->Exec(req);
  FCertificadoUtilizado = resp.CertificadoUtilizado;
  // The answer is kept first: every message below may name it.
  const QString extensao = resp.ExtensaoArquivo.isEmpty() ? QStringLiteral("xml") : resp.ExtensaoArquivo;
  // With FParPath "/out/" and batch 12 the name is "/out/Envio_Lote_12_Retorno.xml". No separator
  // is added, so the path has to end with one.
  const QString arquivo = rps::GuardarCopiaResposta(resp.Conteudo, FCtx.FParPath + QStringLiteral("Envio_Lote_") +
                                                                       QString::number(FCtx.FParLote) +
                                                                       QStringLiteral("_Retorno.") + extensao);
  // Notes may come back at once, with or without a protocol, so this step and the protocol step
  // below are independent.
  if (!resp.NfseGeradas.isEmpty()) {
    rps::AtualizarDadosServicoNotaComplem(
        FCtx, nfse::TnNfseUtils::CriarNFSeGeradaArray(resp.NfseGeradas, FCtx.FParCodigoEscrit));
    MessageNode* no = MsgTree(TnTipoMensagem::ntMsgConfirmacao,
                              Vdconsts::text("ZuliSRpsObjNfseGeradas", static_cast<int>(resp.NfseGeradas.size())));
    for (const nfse::TnNfseResumo& r : resp.NfseGeradas) MsgTree(TnTipoMensagem::ntMsgInformacao, r.GetDescricao(), no);
  }
  // A protocol of blanks counts as none; otherwise the query would be made with an empty one.
  const bool comProtocolo = !resp.Protocolo.trimmed().isEmpty();
  if (comProtocolo) {
    // Kept with the lot in one transaction, reported if the database refuses
    // it, then the one-second pause before the query.
    TRetornoWS retorno;
    retorno.sucesso = true;
    retorno.protocolo = resp.Protocolo.trimmed();
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    retorno.arquivo = arquivo;
    TratarRetornoEnvio(retorno);
  }
  // Errors do not stop the flow: when a protocol came with them, the batch is still queried.
  if (!resp.Erros.isEmpty()) {
    MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsObjErros"));
    for (const QString& e : resp.Erros) MsgTree(TnTipoMensagem::ntMsgErro, e, no);
  }
  // With a protocol the file already went along in retorno.arquivo, so it is named here only in
  // the other case.
  if (!comProtocolo) rps::NomearArquivo(FCtx, arquivo);
  // Comes last, once the protocol has been handled and the errors listed, and uses the certificate
  // of the transmission.
  if (comProtocolo) ChamarConsultaLote(FCertificadoUtilizado);
}

// Built during static initialisation, which makes the class creatable by its name. The name is
// plain text, so renaming the class does not change it.
static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRpsObj",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRpsObj>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
