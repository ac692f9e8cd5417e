#include "ZuliLoteRpsSC0126.h"
#include "ZuliNfseKitXml.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::sc0126 {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSub = QStringLiteral("{sub}");

enum Tipo { Normal = 1, Ressarcimento = 2, Bonificacao = -1, Troco = -2 };

QString Alfanumerico(const QString& texto) { return Nutil::LimparStrToAlphaNumeric(texto, QStringLiteral("0")); }

QString Limpo(QString texto) { return Nutil::LimparString(texto); }

QString Dois(const Decimal& v) { return rps::IntFormatFloat(v, 2); }

}  // namespace

QString NaturezaOperacao(int natureza) {
  static const char* const codigos[] = {"101", "111", "121", "201", "301", "501", "511", "541", "551", "601", "701"};
  return natureza >= 1 && natureza <= 11 ? QString::fromLatin1(codigos[natureza - 1]) : QStringLiteral("0");
}

QString ItemListaServico(const QString& codigo) {
  if (codigo.isEmpty()) return QStringLiteral("0");
  const QString c = rps::FormatarCodigoMunicipal(codigo);
  return c.size() < 4 ? u'0' + c : c;
}

LoteSC0126::LoteSC0126(rps::ContextoRps& ctx, Escritorio escritorio) : FCtx(ctx), FEscritorio(std::move(escritorio)) {
  FDoc.Version = QStringLiteral("1.0");
  FDoc.Encoding = QStringLiteral("UTF-16");
  XmlNode raiz = FDoc.CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio"));
  FLote = raiz.AddChild(QStringLiteral("LoteRps"));
  FLote.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
  FLote.SetAttribute(QStringLiteral("id"), QStringLiteral("InfRps1"));
  FLote.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
  FLote.AddChild(QStringLiteral("Cnpj"), FEscritorio.cnpj);
  FLote.AddChild(QStringLiteral("InscricaoMunicipal"), FEscritorio.inscricaoMunicipal);
  FLote.AddChild(QStringLiteral("QuantidadeRps"));
  FLista = FLote.AddChild(QStringLiteral("ListaRps"));
}

QString LoteSC0126::CodigoMunicipal(const QString& doItem, Decimal& aliquotaExcecao) {
  aliquotaExcecao = Decimal();
  if (!doItem.trimmed().isEmpty()) return doItem;
  const Dataset* rpsRow = FCtx.curCFGESCRITORIO.get();
  const auto excecao = Nutildb::ExecutarSQL(
      "SELECT EI.CODIGOMUNICIPAL, EI.ALIQISS FROM SERVICOCONTRATOEXCECAOISS SCEI"
      " JOIN EXCECAOISS EI ON EI.CODIGOEXCECAOISS = SCEI.CODIGOEXCECAOISS"
      " WHERE SCEI.CODIGOCLIENTE = ? AND SCEI.CODIGOESCRIT = ? AND EI.CODIGOMUNICIPAL IS NOT NULL"
      " ORDER BY EI.CODIGOEXCECAOISS",
      {rps::Campo(rpsRow, FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger(),
       rps::Campo(rpsRow, FCtx.ixCODIGOESCRIT, "ixCODIGOESCRIT").asInteger()});
  if (!excecao->isEmpty()) {
    excecao->first();
    aliquotaExcecao = excecao->field(QStringLiteral("ALIQISS")).asDecimal();
    return excecao->field(QStringLiteral("CODIGOMUNICIPAL")).asString();
  }
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  for (itens.first(); !itens.eof(); itens.next()) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("SERVICOESCRIT"), QStringLiteral("CODIGOMUNICIPAL"), QStringLiteral("CODIGOSERVICOESCRIT = ?"),
        {rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asInteger()});
    if (!v.isNull()) return v.toString();
  }
  return {};
}

LoteSC0126::Valores LoteSC0126::CalcularValores() {
  Valores v;
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto item = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
  Decimal ressarcimentos, creditos;
  QString codigoItem;
  for (itens.first(); !itens.eof(); itens.next()) {
    const int tipo = static_cast<int>(item(FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").asInteger());
    const Decimal total = item(FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal();
    const bool somado = tipo == Troco && FEscritorio.somarDescontos;
    const bool deduzido = tipo == Ressarcimento && FEscritorio.deduzirRessarcimentos;
    if ((tipo == Normal || tipo == Bonificacao || tipo == Troco || tipo == Ressarcimento) && !somado && !deduzido)
      v.descricao += item(FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString() + QStringLiteral(" - ") +
                     item(FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() + u' ' +
                     item(FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString() + QStringLiteral(" - R$ ") +
                     FormatarDecimal(total, QStringLiteral("###,##0.00")) + kCrLf;
    if (codigoItem.isEmpty()) codigoItem = item(FCtx.ixCODIGOMUNICIPAL, "ixCODIGOMUNICIPAL").asString();
    if (deduzido) ressarcimentos += total;
    if (somado) creditos += total;
  }
  itens.first();
  for (const auto& [rotulo, ix] :
       {std::pair{"Retenção IRRF: R$ ", FCtx.ixVALORIRRF}, std::pair{"Retenção CSLL: R$ ", FCtx.ixVALORCSLL},
        std::pair{"Retenção PIS: R$ ", FCtx.ixVALORPIS}, std::pair{"Retenção COFINS: R$ ", FCtx.ixVALORCOFINS},
        std::pair{"Retenção INSS: R$ ", FCtx.ixVALORINSS}, std::pair{"Retenção ISS: R$ ", FCtx.ixVALORISSRETIDO}})
    v.descricao += rps::VerificaGeraValor(QString::fromUtf8(rotulo), item(ix, "ixVALOR"), kCrLf);
  v.descricao += kCrLf;

  Decimal aliquotaExcecao;
  v.codigo = CodigoMunicipal(codigoItem, aliquotaExcecao).trimmed();

  itens.first();
  if (item(FCtx.ixVISTAPRAZO, "ixVISTAPRAZO").asInteger() == 2) {
    const QDate vencimento = rps::PegarDataVencimentoNF(
        static_cast<int>(rps::Campo(nota, FCtx.ixCODIGOESCRIT, "ixCODIGOESCRIT").asInteger()),
        rps::Campo(nota, FCtx.ixNUMERONS, "ixNUMERONS").asInteger(),
        rps::Campo(nota, FCtx.ixSERIENS, "ixSERIENS").asString());
    if (vencimento.isValid())
      v.descricao += QStringLiteral("Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + kCrLf;
  }
  const QString padrao = rps::Campo(nota, FCtx.ixDescrPadraoServicos, "ixDescrPadraoServicos").asString();
  if (!padrao.trimmed().isEmpty()) v.descricao = padrao;
  v.descricao = rps::IntercalarStringsComSeparador(
      {v.descricao, rps::Campo(nota, FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString(), FCtx.FParObservacao}, kCrLf);

  v.servico = rps::Campo(nota, FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() + creditos - ressarcimentos;
  const Decimal aliqNota = rps::Campo(nota, FCtx.ixALIQISSNOTA, "ixALIQISSNOTA").asDecimal();
  const Decimal aliqRetida = rps::Campo(nota, FCtx.ixALIQISSRETIDONOTA, "ixALIQISSRETIDONOTA").asDecimal();
  v.aliquota = aliqNota > Decimal()          ? aliqNota
               : aliqRetida > Decimal()      ? aliqRetida
               : aliquotaExcecao > Decimal() ? aliquotaExcecao
                                             : FEscritorio.aliquotaPadrao;
  return v;
}

QStringList LoteSC0126::IncluirNota(bool temComplemento) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto n = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto c = [&](int ix, const char* cache) -> const Field& { return rps::Campo(complem, ix, cache); };

  QStringList problemas;
  const qint64 cliente = n(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger();
  const QString doc = n(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
  const QString docLimpo = Alfanumerico(doc);
  if (!Nutil::ValidarInscrFederal(0, docLimpo) && !Nutil::ValidarInscrFederal(1, docLimpo))
    problemas << Vdconsts::text("ZuliSSC0126CpfCnpj", cliente, doc);
  const Field& razao = n(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
  if (razao.isNull()) problemas << Vdconsts::text("ZuliSSC0126Razao", cliente, QString());
  const QString cep = n(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString();
  if (Alfanumerico(cep).length() != 8) problemas << Vdconsts::text("ZuliSSC0126Cep", cliente, cep);
  const QString logradouro = n(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString();
  if (logradouro.isEmpty()) problemas << Vdconsts::text("ZuliSSC0126Logradouro", cliente, logradouro);
  const QString bairro = n(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString();
  if (bairro.isEmpty()) problemas << Vdconsts::text("ZuliSSC0126Bairro", cliente, bairro);
  const QString numero = n(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed();
  if (n(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() <= Decimal())
    problemas << Vdconsts::text("ZuliSSC0126ValorZero", numero);

  const Valores v = CalcularValores();
  if (v.codigo.isEmpty()) {
    // The row the search stopped on: the last item.
    itens.last();
    problemas << Vdconsts::text("ZuliSSC0126SemCodigo",
                                rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString());
  }

  XmlNode inf = FLista.AddChild(QStringLiteral("Rps")).AddChild(QStringLiteral("InfRps"));
  XmlNode id = inf.AddChild(QStringLiteral("IdentificacaoRps"));
  id.AddChild(QStringLiteral("Numero"), numero);
  const QString serieRps = n(FCtx.ixServicoNotaSERIERPS, "ixServicoNotaSERIERPS").asString();
  id.AddChild(QStringLiteral("Serie"),
              serieRps.trimmed().isEmpty() ? n(FCtx.ixSERIENS, "ixSERIENS").asString().trimmed() : serieRps);
  id.AddChild(QStringLiteral("Tipo"), n(FCtx.ixTIPO, "ixTIPO").asString());
  inf.AddChild(
      QStringLiteral("DataEmissao"),
      n(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
  if (temComplemento) {
    const QString natureza = NaturezaOperacao(static_cast<int>(
        Nutil::LimparStrToInteger(c(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString(), -1)));
    inf.AddChild(QStringLiteral("NaturezaOperacao"), natureza);
    static const QStringList simples{"501", "511", "541", "551", "601", "701"};
    inf.AddChild(QStringLiteral("OptanteSimplesNacional"),
                 simples.contains(natureza) ? QStringLiteral("1") : QStringLiteral("2"));
    inf.AddChild(QStringLiteral("IncentivadorCultural"),
                 c(FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL").asString().trimmed() ==
                         QLatin1String("1")
                     ? QStringLiteral("1")
                     : QStringLiteral("2"));
  }
  inf.AddChild(QStringLiteral("Status"), n(FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                                             ? QStringLiteral("1")
                                             : QStringLiteral("2"));
  if (temComplemento && c(FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO").asInteger() == 1) {
    XmlNode sub = inf.AddChild(QStringLiteral("RpsSubstituido"));
    sub.AddChild(QStringLiteral("Numero"),
                 c(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO").asString());
    sub.AddChild(QStringLiteral("Serie"),
                 c(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO").asString().trimmed());
    sub.AddChild(QStringLiteral("Tipo"), c(FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO").asString());
  }

  // The note's values, alike on every item row.
  itens.first();
  const auto valor = [&](int ix, const char* cache) { return rps::Campo(&itens, ix, cache).asDecimal(); };
  const Decimal pis = valor(FCtx.ixVALORPIS, "ixVALORPIS"), cofins = valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS");
  const Decimal inss = valor(FCtx.ixVALORINSS, "ixVALORINSS"), ir = valor(FCtx.ixVALORIRRF, "ixVALORIRRF");
  const Decimal csll = valor(FCtx.ixVALORCSLL, "ixVALORCSLL");
  const Decimal iss = valor(FCtx.ixVALORISS, "ixVALORISS"), retido = valor(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
  XmlNode servico = inf.AddChild(QStringLiteral("Servico"));
  XmlNode valores = servico.AddChild(QStringLiteral("Valores"));
  valores.AddChild(QStringLiteral("ValorServicos"), v.servico > Decimal() ? Dois(v.servico) : kSub);
  valores.AddChild(QStringLiteral("ValorDeducoes"), kSub);
  valores.AddChild(QStringLiteral("ValorPis"), rps::IntFormatFloatForcarZerado(pis));
  valores.AddChild(QStringLiteral("ValorCofins"), rps::IntFormatFloatForcarZerado(cofins));
  valores.AddChild(QStringLiteral("ValorInss"), rps::IntFormatFloatForcarZerado(inss));
  valores.AddChild(QStringLiteral("ValorIr"), rps::IntFormatFloatForcarZerado(ir));
  valores.AddChild(QStringLiteral("ValorCsll"), rps::IntFormatFloatForcarZerado(csll));
  valores.AddChild(QStringLiteral("IssRetido"), retido > Decimal() ? QStringLiteral("1") : QStringLiteral("2"));
  valores.AddChild(QStringLiteral("ValorIss"), rps::IntFormatFloatForcarZerado(iss + retido));
  valores.AddChild(QStringLiteral("ValorIssRetido"), Dois(retido));
  valores.AddChild(QStringLiteral("BaseCalculo"), Dois(v.servico));
  const Decimal fracao = v.aliquota.divide(Decimal(100), 6, Rounding::HalfAwayFromZero);
  if (fracao > Decimal()) valores.AddChild(QStringLiteral("Aliquota"), rps::IntFormatFloat(fracao, 4));
  valores.AddChild(QStringLiteral("ValorLiquidoNfse"), Dois(v.servico - pis - cofins - inss - ir - csll - retido));
  valores.AddChild(QStringLiteral("DescontoIncondicionado"), kSub);
  valores.AddChild(QStringLiteral("DescontoCondicionado"), kSub);
  servico.AddChild(QStringLiteral("ItemListaServico"), ItemListaServico(v.codigo));
  // Cleaned line by line: the cleaning would take the line breaks too.
  QStringList linhas = QString(v.descricao).replace(kCrLf, QStringLiteral("\r")).split(u'\r');
  for (QString& l : linhas) Nutil::LimparString(l);
  servico.AddChild(QStringLiteral("Discriminacao"), linhas.join(u'\r'));
  servico.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgePrestacaoServico(FCtx, temComplemento));

  XmlNode prestador = inf.AddChild(QStringLiteral("Prestador"));
  prestador.AddChild(QStringLiteral("Cnpj"), FEscritorio.cnpj);
  prestador.AddChild(QStringLiteral("InscricaoMunicipal"), FEscritorio.inscricaoMunicipal);

  XmlNode tomador = inf.AddChild(QStringLiteral("Tomador"));
  XmlNode ident = tomador.AddChild(QStringLiteral("IdentificacaoTomador"));
  ident.AddChild(QStringLiteral("CpfCnpj"))
      .AddChild(n(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"),
                docLimpo);
  ident.AddChild(QStringLiteral("InscricaoMunicipal"), n(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString());
  tomador.AddChild(QStringLiteral("RazaoSocial"), Limpo(razao.asString().left(60)));
  XmlNode endereco = tomador.AddChild(QStringLiteral("Endereco"));
  endereco.AddChild(QStringLiteral("Endereco"),
                    Limpo(logradouro + u' ' + n(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").asString()));
  const Field& numEnder = n(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  endereco.AddChild(QStringLiteral("Numero"), numEnder.isNull() || rps::EhZeros(numEnder.asString())
                                                  ? QStringLiteral("SN")
                                                  : numEnder.asString());
  endereco.AddChild(QStringLiteral("Complemento"),
                    Limpo(n(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString()));
  endereco.AddChild(QStringLiteral("Bairro"), Limpo(bairro));
  endereco.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgeTomador(FCtx));
  endereco.AddChild(QStringLiteral("Uf"), n(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString());
  endereco.AddChild(QStringLiteral("Cep"), Alfanumerico(cep));

  if (temComplemento && c(FCtx.ixComplemINTERMSERVICO, "ixComplemINTERMSERVICO").asInteger() == 1) {
    XmlNode inter = inf.AddChild(QStringLiteral("IntermediarioServico"));
    inter.AddChild(QStringLiteral("RazaoSocial"),
                   Limpo(c(FCtx.ixComplemRAZAOSOCIALINTERMSERVICO, "ixComplemRAZAOSOCIALINTERMSERVICO").asString()));
    inter.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(QStringLiteral("Cnpj"),
                  c(FCtx.ixComplemDOCUMENTOINTERMSERVICO, "ixComplemDOCUMENTOINTERMSERVICO").asString());
    inter.AddChild(QStringLiteral("InscricaoMunicipal"),
                   c(FCtx.ixComplemINSCRICAOMUNICINTERMSERVICO, "ixComplemINSCRICAOMUNICINTERMSERVICO").asString());
  }
  ++FQuantidade;
  return problemas;
}

QString LoteSC0126::Texto(const QString& namespaceSchema) {
  FLote.FindChild(QStringLiteral("QuantidadeRps")).SetText(QString::number(FQuantidade));
  Nutilxml::LimparNoVazio(FDoc.DocumentElement());
  QString texto = FDoc.XML(true);
  const qsizetype i = texto.indexOf(QStringLiteral("UTF-16"), 0, Qt::CaseInsensitive);
  if (i >= 0) texto.replace(i, 6, QStringLiteral("UTF-8"));
  const QString ns = zuli::nfse::kit::Esc(namespaceSchema);
  const QString raiz = QStringLiteral("<EnviarLoteRpsEnvio>");
  const qsizetype r = texto.indexOf(raiz);
  if (r >= 0)
    texto.replace(
        r, raiz.size(),
        QStringLiteral("<EnviarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                       " xsi:schemaLocation=\"%1 schema_nfse_v02.xsd\">")
            .arg(ns));
  return texto;
}

}  // namespace zuli::nfse::sc0126
