/*
 * Checks invoices, works out their service code, rate and description, and writes them as RPS
 * nodes in a typed lot. A run can start with CarregarLote; PercorrerLote then hands the invoices
 * to a callback, which draws on DescricaoDoLote, ConferirServico and, for this layout,
 * AdicionarRps, and LoteSemProblemas finally says whether the file may be written. The data passes
 * through the shared context, whose datasets stand on the current invoice. Findings are gathered
 * in its FOcorreramErros flag instead of stopping the walk.
 */
#include "ZuliLoteRpsProprio.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/progress.h>
#include <platform/text.h>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::xml::betha1;
namespace rps = zuli::rps;

namespace zuli::nfse::proprios {

namespace {
// The macros read from a variable called ctx, so a function using them needs one under that name.
#define RPSF(ix) rps::Campo(ctx.curCFGESCRITORIO.get(), ctx.ix, #ix)
#define ITEMF(ix) rps::Campo(ctx.curSERVICONOTAITEM.get(), ctx.ix, #ix)
#define COMPLF(ix) rps::Campo(ctx.curSERVICONOTACOMPLEM.get(), ctx.ix, #ix)

QString Limpo(QString texto) { return Nutil::LimparString(texto); }
QString Dois(const Decimal& v) { return rps::IntFormatFloat(v, 2); }
}  // namespace

// Runs all the checks instead of stopping at the first, so one run shows everything they find
// wrong with the recipient. A finding sets FOcorreramErros even if there is no message tree, and
// that flag later keeps the file from being written.
void ChecarTomador(rps::ContextoRps& ctx, TnTipoMensagem tipo) {
  const qint64 cliente = RPSF(ixCODIGOCLIENTE).asInteger();
  const auto falha = [&](const char* id, const QString& valor) {
    if (ctx.FMsgTree) ctx.FMsgTree->add(tipo, Vdconsts::text(id, cliente, valor));
    ctx.FOcorreramErros = true;
  };
  const QString doc = RPSF(ixTOMADOR_DOC).asString();
  if (!Nutil::ValidarInscrFederal(0, doc) && !Nutil::ValidarInscrFederal(1, doc)) falha("ZuliSRpsGinfesCpfCnpj", doc);
  if (RPSF(ixTOMADOR_RAZAO).isNull()) falha("ZuliSRpsGinfesRazao", QString());
  // Punctuation is dropped before counting, so "88000-000" counts as eight characters and passes.
  if (Nutil::LimparStrToAlphaNumeric(RPSF(ixCEPENDERCLIENTE).asString()).size() != 8)
    falha("ZuliSRpsGinfesCep", RPSF(ixCEPENDERCLIENTE).asString());
  if (RPSF(ixLOGRADCLIENTE).asString().isEmpty()) falha("ZuliSRpsGinfesLogradouro", RPSF(ixLOGRADCLIENTE).asString());
  if (RPSF(ixNUMENDERCLIENTE).isNull()) falha("ZuliSBetha1Numero", QString());
  if (RPSF(ixBAIRROENDERCLIENTE).asString().isEmpty())
    falha("ZuliSRpsGinfesBairro", RPSF(ixBAIRROENDERCLIENTE).asString());
}

// Looks in three places and stops at the first that gives a code: the invoice's items, the
// client's exception for the office, then the registered services of the items. The rate in
// excecao comes from the second place alone and is zero otherwise. The item cursor is left where
// the search ended.
void ResolverCodigoServico(rps::ContextoRps& ctx, QString& servico, Decimal& excecao) {
  servico.clear();
  excecao = Decimal();
  Dataset& itens = *ctx.curSERVICONOTAITEM;
  for (itens.first(); !itens.eof(); itens.next())
    if (const QString c = ITEMF(ixCODIGOMUNICIPAL).asString(); !c.isEmpty()) {
      servico = c;
      break;
    }
  if (servico.isEmpty()) {
    const auto ex = Nutildb::ExecutarSQL(
        "SELECT EXCECAOISS.CODIGOMUNICIPAL, EXCECAOISS.ALIQISS FROM SERVICOCONTRATOEXCECAOISS INNER JOIN EXCECAOISS"
        " ON (SERVICOCONTRATOEXCECAOISS.CODIGOEXCECAOISS = EXCECAOISS.CODIGOEXCECAOISS)"
        " WHERE SERVICOCONTRATOEXCECAOISS.CODIGOCLIENTE = ? AND SERVICOCONTRATOEXCECAOISS.CODIGOESCRIT = ?"
        " AND EXCECAOISS.CODIGOMUNICIPAL IS NOT NULL",
        {RPSF(ixCODIGOCLIENTE).asInteger(), RPSF(ixCODIGOESCRIT).asInteger()});
    ex->first();
    if (!ex->isEmpty()) {
      servico = ex->field(QStringLiteral("CODIGOMUNICIPAL")).asString();
      excecao = ex->field(QStringLiteral("ALIQISS")).asDecimal();
    }
  }
  if (servico.isEmpty())
    for (itens.first(); !itens.eof(); itens.next()) {
      const auto s = Nutildb::ExecutarSQL(
          "SELECT SERVICOESCRIT.CODIGOMUNICIPAL FROM SERVICOESCRIT WHERE SERVICOESCRIT.CODIGOSERVICOESCRIT = ?",
          {ITEMF(ixCODIGOSERVICOESCRIT).asInteger()});
      s->first();
      // A service without a municipal code is passed over, so the code of a later item can serve.
      if (!s->isEmpty() && !s->field(0).isNull()) {
        servico = s->field(0).asString();
        break;
      }
    }
  servico = rps::FormatarCodigoMunicipal(servico);
}

// The length of the number outranks the registered kind: fourteen characters registered as a kind
// other than 2 still go out as CNPJ, with the mismatch reported. At lengths other than 11 and 14
// the kind decides. Punctuation has to be stripped before the call, or the length test misses.
void EscreverCpfCnpj(rps::ContextoRps& ctx, TXMLCpfCnpjType destino, const QString& documento, qint64 tipoInscr) {
  bool cnpj = tipoInscr == 2;
  if (documento.size() == 14 || documento.size() == 11) {
    const bool peloNumero = documento.size() == 14;
    if (peloNumero != cnpj)
      rps::RelatarProblemaGeracaoRPS(
          ctx, Vdconsts::text("ZuliSProprioTipoInscr", RPSF(ixCODIGOCLIENTE).asInteger(), documento), false);
    cnpj = peloNumero;
  }
  if (cnpj)
    destino.SetCnpj(documento);
  else
    destino.SetCpf(documento);
}

TXMLRpsType AdicionarRps(rps::ContextoRps& ctx, TXMLLoteRpsType lote, const ValoresRps& v) {
  const QString prestador = Nutil::LimparStrToAlphaNumeric(RPSF(ixINSCRFEDERAL).asString());
  // An empty number marks the first invoice, so the header is written once. The conversion leaves
  // some text in any case, "0" for a number that cannot be read, so later calls skip this block;
  // "007" becomes "7".
  if (lote.NumeroLote().isEmpty()) {
    lote.SetNumeroLote(QString::number(ctx.FNumeroLote.toLongLong()));
    lote.SetCnpj(prestador);
    if (RPSF(ixINSCRMUNICESTAB).isNull()) {
      if (ctx.FMsgTree) ctx.FMsgTree->add(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemInscrMunic"));
      ctx.FOcorreramErros = true;
    }
    lote.SetInscricaoMunicipal(v.inscrPrestador);
    lote.SetId(v.idLote);
  }
  // The count kept in the lot is also the counter: its empty text reads as 0, so the first invoice
  // gets 1.
  const int qtde = lote.QuantidadeRps().toInt() + 1;
  lote.SetQuantidadeRps(QString::number(qtde));
  TXMLRpsType rpsNo = lote.ListaRps().Add();
  TXMLInfRpsType inf = rpsNo.InfRps();
  // idRps is a pattern: "%1" gives the ids "1", "2" and so on, which keeps them distinct inside
  // the lot.
  inf.SetId(QString(v.idRps).arg(qtde));
  inf.IdentificacaoRps().SetNumero(RPSF(ixNUMERONS).asString());
  inf.IdentificacaoRps().SetSerie(RPSF(ixSERIENS).asString().trimmed());
  inf.IdentificacaoRps().SetTipo(RPSF(ixTIPO).asString());
  const QDateTime emissao = RPSF(ixDATAEMISSAONS).asDateTime();
  inf.SetDataEmissao(emissao.toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
                     emissao.toString(QStringLiteral("HH:mm:ss")));
  if (v.complemento) {
    inf.SetNaturezaOperacao(COMPLF(ixComplemNATUREZAOPERACAO).asString());
    inf.SetRegimeEspecialTributacao(COMPLF(ixComplemREGIMEESPECIALTRIBUTACAO).asString());
    inf.SetOptanteSimplesNacional(COMPLF(ixComplemOPTANTESIMPLESNACIONAL).asString() == u"1" ? "1" : "2");
    inf.SetIncentivadorCultural(COMPLF(ixComplemINCENTIVADORCULTURAL).asString() == u"1" ? "1" : "2");
  }
  inf.SetStatus(RPSF(ixOPERACAO).asString() == u"0" ? "1" : "2");
  if (v.complemento && COMPLF(ixComplemRPSSUBSTITUIDO).asInteger() == 1) {
    inf.RpsSubstituido().SetNumero(COMPLF(ixComplemNUMERORPSSUBSTITUIDO).asString());
    inf.RpsSubstituido().SetSerie(COMPLF(ixComplemSERIERPSSUBSTITUIDO).asString().trimmed());
    inf.RpsSubstituido().SetTipo(COMPLF(ixComplemTIPORPSSUBSTITUIDO).asString());
  }
  // Every item row carries the invoice's taxes.
  ctx.curSERVICONOTAITEM->first();
  // Searching for the code and building the description move the item cursor, so the taxes are
  // read after going back to the first row.
  const Decimal issRetido = ITEMF(ixVALORISSRETIDO).asDecimal();
  const bool retido = issRetido > Decimal();
  TXMLServicoType servico = inf.Servico();
  TXMLValoresType valores = servico.Valores();
  valores.SetValorServicos(Dois(v.valorServico));
  valores.SetValorPis(Dois(ITEMF(ixVALORPIS).asDecimal()));
  valores.SetValorCofins(Dois(ITEMF(ixVALORCOFINS).asDecimal()));
  valores.SetValorInss(Dois(ITEMF(ixVALORINSS).asDecimal()));
  valores.SetValorIr(Dois(ITEMF(ixVALORIRRF).asDecimal()));
  valores.SetValorCsll(Dois(ITEMF(ixVALORCSLL).asDecimal()));
  valores.SetIssRetido(retido ? "1" : "2");
  valores.SetValorIss(Dois(ITEMF(ixVALORISS).asDecimal() + issRetido));
  valores.SetValorIssRetido(retido ? Dois(issRetido) : QStringLiteral("0"));
  valores.SetBaseCalculo(Dois(v.valorServico));
  if (v.aliquota) valores.SetAliquota(*v.aliquota);
  // Of the ISS, only the withheld part lowers the net value. With 1000 of services, PIS 6.50,
  // COFINS 30, IR 15, CSLL 10 and 50 of withheld ISS it is 888.50; without the withholding it
  // would be 938.50.
  const Decimal liquido = v.valorServico - ITEMF(ixVALORPIS).asDecimal() - ITEMF(ixVALORCOFINS).asDecimal() -
                          ITEMF(ixVALORINSS).asDecimal() - ITEMF(ixVALORIRRF).asDecimal() -
                          ITEMF(ixVALORCSLL).asDecimal() - (retido ? issRetido : Decimal());
  valores.SetValorLiquidoNfse(Dois(liquido));
  servico.SetItemListaServico(v.itemListaServico);
  if (v.complemento) {
    servico.SetCodigoCnae(COMPLF(ixComplemCODIGOCNAESERVICO).asString());
    servico.SetCodigoTributacaoMunicipio(COMPLF(ixComplemCODIGOTRIBMUNICSERVICO).asString());
  }
  servico.SetDiscriminacao(Limpo(QString(v.discriminacao).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))));
  servico.SetCodigoMunicipio(rps::PegarCodigoIbgePrestacaoServico(ctx, v.complemento));
  inf.Prestador().SetCnpj(prestador);
  inf.Prestador().SetInscricaoMunicipal(v.inscrPrestador);

  TXMLTomadorType tomador = inf.Tomador();
  EscreverCpfCnpj(ctx, tomador.IdentificacaoTomador().CpfCnpj(),
                  Nutil::LimparStrToAlphaNumeric(RPSF(ixTOMADOR_DOC).asString()), RPSF(ixTIPOINSCR).asInteger());
  tomador.IdentificacaoTomador().SetInscricaoMunicipal(v.inscrTomador);
  tomador.SetRazaoSocial(Limpo(RPSF(ixTOMADOR_RAZAO).asString().left(60)));
  tomador.Endereco().SetEndereco(Limpo(RPSF(ixLOGRADCLIENTE).asString() + u' ' + RPSF(ixENDERECOCLIENTE).asString()));
  tomador.Endereco().SetNumero(RPSF(ixNUMENDERCLIENTE).asString());
  tomador.Endereco().SetComplemento(Limpo(RPSF(ixCOMPLENDERCLIENTE).asString()));
  tomador.Endereco().SetBairro(Limpo(RPSF(ixBAIRROENDERCLIENTE).asString()));
  tomador.Endereco().SetCodigoMunicipio(rps::PegarCodigoIbgeTomador(ctx));
  tomador.Endereco().SetUf(RPSF(ixSIGLAESTADO).asString());
  tomador.Endereco().SetCep(Nutil::LimparStrToAlphaNumeric(RPSF(ixCEPENDERCLIENTE).asString()));
  QString fone = v.telefone;
  // Short numbers are filled with zeros on the left, "1234567" to "01234567"; longer ones are not
  // cut, and a blank one stays blank instead of turning into zeros.
  if (!fone.trimmed().isEmpty()) fone = fone.rightJustified(8, u'0');
  tomador.Contato().SetTelefone(fone);
  tomador.Contato().SetEmail(v.email);
  if (v.complemento && COMPLF(ixComplemINTERMSERVICO).asInteger() == 1) {
    inf.IntermediarioServico().SetRazaoSocial(Limpo(COMPLF(ixComplemRAZAOSOCIALINTERMSERVICO).asString()));
    inf.IntermediarioServico().CpfCnpj().SetCnpj(COMPLF(ixComplemDOCUMENTOINTERMSERVICO).asString());
    inf.IntermediarioServico().SetInscricaoMunicipal(COMPLF(ixComplemINSCRICAOMUNICINTERMSERVICO).asString());
  }
  if (v.complemento && COMPLF(ixComplemCONSTRUCAOCIVIL).asInteger() == 1) {
    inf.ConstrucaoCivil().SetCodigoObra(COMPLF(ixComplemCODIGOOBRACONTRUCAOCIVIL).asString());
    inf.ConstrucaoCivil().SetArt(COMPLF(ixComplemARTCONTRUCAOCIVIL).asString());
  }
  return rpsNo;
}

}  // namespace zuli::nfse::proprios

// Reports an invoice without gross value or code and still returns, so the walk can go on; the
// flag stops the file. The code is resolved first because that search also yields the exception
// rate passed to AliquotaDaNota.
TZuliGerarArqLoteProprio::ServicoNota TZuliGerarArqLoteProprio::ConferirServico(qint64 numero, TnTipoMensagem tipo) {
  rps::ContextoRps& ctx = FCtx;
  const auto falha = [&](const QString& texto) {
    MsgTree(tipo, texto);
    ctx.FOcorreramErros = true;
  };
  ServicoNota r;
  Decimal excecao;
  zuli::nfse::proprios::ResolverCodigoServico(ctx, r.servico, excecao);
  if (RPSF(ixVALORBRUTO).asDecimal() <= Decimal()) falha(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));
  if (r.servico.isEmpty()) {
    // The failed search left the cursor past the end, and last() puts it back on a row whose
    // service code the message can name.
    ctx.curSERVICONOTAITEM->last();
    falha(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", ITEMF(ixCODIGOSERVICOESCRIT).asString()));
  }
  r.aliquota = AliquotaDaNota(excecao);
  return r;
}

// entra is called once per item with its type and total, including items it then rejects, so
// callers can add up amounts in it. The text is built in order: accepted items, taxes, due date,
// observations.
QString TZuliGerarArqLoteProprio::DescricaoDoLote(const std::function<bool(qint64, const Decimal&)>& entra,
                                                  bool comLiquido) {
  rps::ContextoRps& ctx = FCtx;
  const QString crlf = QStringLiteral("\r\n");
  QString d;
  Dataset& itens = *ctx.curSERVICONOTAITEM;
  for (itens.first(); !itens.eof(); itens.next()) {
    const Decimal total = ITEMF(ixVALORTOTALSERVNOTAITEM).asDecimal();
    if (entra(ITEMF(ixTIPOSERVICO).asInteger(), total))
      d += ITEMF(ixCODIGOSERVICOESCRIT).asString() + QStringLiteral(" - ") + ITEMF(ixDESCRSERVICOESCRIT).asString() +
           u' ' + ITEMF(ixOBSSERVNOTAITEM).asString() + QStringLiteral(" - R$ ") + FormatarDecimal(total) + crlf;
  }
  itens.first();
  // The order here is the order of the lines in the text. Member pointers let the loop take the
  // index from ctx and single out the net value, which is left out unless comLiquido is set.
  const std::pair<const char*, int rps::ContextoRps::*> retencoes[] = {
      {"Retenção IRRF: R$ ", &rps::ContextoRps::ixVALORIRRF},
      {"Retenção CSLL: R$ ", &rps::ContextoRps::ixVALORCSLL},
      {"Retenção PIS: R$ ", &rps::ContextoRps::ixVALORPIS},
      {"Retenção COFINS: R$ ", &rps::ContextoRps::ixVALORCOFINS},
      {"Retenção INSS: R$ ", &rps::ContextoRps::ixVALORINSS},
      {"Retenção ISS: R$ ", &rps::ContextoRps::ixVALORISSRETIDO},
      {"Líquido da NF: R$ ", &rps::ContextoRps::ixVALORLIQUIDO},
  };
  for (const auto& [rotulo, ix] : retencoes)
    if (comLiquido || ix != &rps::ContextoRps::ixVALORLIQUIDO)
      d += rps::VerificaGeraValor(QString::fromUtf8(rotulo), rps::Campo(&itens, ctx.*ix, rotulo), crlf);
  d += crlf;
  if (RPSF(ixServicoNotaVISTAPRAZO).asInteger() == 2) {
    const QDate vencimento =
        rps::PegarDataVencimentoNF(ctx.FParCodigoEscrit, RPSF(ixNUMERONS).asInteger(), ctx.FParSerieNF);
    if (vencimento.isValid()) d += QStringLiteral("Vencimento: ") + vencimento.toString("dd/MM/yyyy") + crlf;
  }
  // A standard description replaces all the text built so far, taxes and due date included; the
  // observations are still added. Totals gathered through entra are kept, as the item loop has
  // already run.
  const Field& padrao = RPSF(ixDescrPadraoServicos);
  if (!padrao.isNull() && !padrao.asString().trimmed().isEmpty()) d = padrao.asString();
  return rps::IntercalarStringsComSeparador({d, RPSF(ixOBSERVNOTA).asString(), ctx.FParObservacao}, crlf);
}

// The answer says whether any invoice was handed to incluir, not whether it passed: findings
// travel in FOcorreramErros. An invoice without items gets a message and does not count.
bool TZuliGerarArqLoteProprio::PercorrerLote(TnTipoMensagem tipo, const PassoNota& incluir) {
  TnFraProgresso& progresso = ProgressoDoForm();
  progresso.ConfigurarProgressoTotal(0, FCtx.curCFGESCRITORIO->recordCount(), QStringLiteral("Gerando XML"));
  bool incluiu = false;
  PercorrerNotas(
      progresso,
      [&](const QString& serie, qint64 numero, bool) {
        MsgTree(tipo, Vdconsts::text("ZuliSBetha1RpsSemItens", numero, serie.trimmed()));
      },
      [&](const QString& serie, qint64 numero, bool achou) {
        zuli::nfse::proprios::ChecarTomador(FCtx, tipo);
        incluir(serie, numero, achou);
        incluiu = true;
      });
  return incluiu;
}

// Must come before the walk, since it loads the parameters, clears the error flag and loads the
// invoices. The parameters go first because the two options are looked up by the office code they
// bring. An empty range gives a warning and false, and the caller should then return.
bool TZuliGerarArqLoteProprio::CarregarLote() {
  ValidarCarregarParametros();
  CarregarAliquotaISSPadrao();
  FCtx.FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FSomarDescontos = rps::PegarSomarDescontosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FOcorreramErros = false;
  CarregarDadosRps();
  if (!FCtx.curCFGESCRITORIO->isEmpty()) return true;
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
  return false;
}

// Call it after the walk, when the findings are complete. A lot with no invoice counts as an error
// too, so true means that at least one was included and nothing was flagged.
bool TZuliGerarArqLoteProprio::LoteSemProblemas(bool incluiu, TnTipoMensagem tipo) {
  if (!incluiu) {
    MsgTree(tipo, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
    FCtx.FOcorreramErros = true;
  }
  if (FCtx.FOcorreramErros) MsgTree(tipo, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
  return !FCtx.FOcorreramErros;
}
