// System 10 (Blumenau-SC): no web service; the range in one file,
// "LOTE_RPS_NOTABLU_BLUMENAU-SC<lote>.txt", with a header "1" of 35
// characters, one detail "2" per note (695 and the description) and a
// trailer "9" of 113 with the count and the totals. Every note is examined
// before anything is written, so one run reports every finding.
#include <platform/inscricao.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/progresso_padrao.h>
#include <platform/text.h>

#include "ZuliGerarTextoFixo.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliSC0037Leiaute.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSC0037Situacao",
     "Situação do RPS correspondente a nota fiscal nº %s (série %s) não está definida no Complemento da Nota ou na "
     "Configuração do Escritório."},
    {"ZuliSSC0037SemCodigo", "Serviço %s sem código municipal"},
    {"ZuliSSC0037ValorZero", "Nota Fiscal %s com Valor Total = 0,00"},
    {"ZuliSSC0037Cancelado", "Não foi possível incluir o RPS n° %s (série \"%s\") no lote pois já está cancelado."},
    {"ZuliSSC0037CpfCnpj", "Cliente %d com CPF/CNPJ inválidos :%s"},
    {"ZuliSSC0037LoteNaoGerado", "Lote RPS não gerado"},
};

class TZuliDPGerarArqRPSSC0037 : public TZuliGerarArqRPS {
  Q_OBJECT
 public:
  void Executar() override;

  static QString PegarSituacaoRPSLetra(qint64 codigo) {
    return codigo >= 0 && codigo <= 5 ? QString(QChar::fromLatin1("TIFCEJ"[codigo])) : QStringLiteral("@");
  }

 private:
  void GerarArquivo();
  void GerarRPS();
  QString CodigoMunicipal();
  void Registro(const QList<CampoFixo>& campos, const QStringList& valores);

  QString FLote;
  int FQuantidade = 0;
  Decimal FServicos, FCofins, FCsll, FInss, FIrrf, FPis;
};

void TZuliDPGerarArqRPSSC0037::Registro(const QList<CampoFixo>& campos, const QStringList& valores) {
  QStringList problemas;
  FLote += MontarRegistro(campos, valores, problemas) + QStringLiteral("\r\n");
  for (const QString& p : problemas) RelatarProblemaGeracaoRPS(p, true);
}

void TZuliDPGerarArqRPSSC0037::Executar() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  FCtx.FOcorreramErros = false;
  const rps::FontesCarregadas fontes(FCtx);
  GerarArquivo();
}

void TZuliDPGerarArqRPSSC0037::GerarArquivo() {
  CarregarDadosRps();
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  // Failures are errors, so that a headless run of a refused range ends with 1.
  if (notas.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
    return;
  }
  CarregarCfgEscritorio();
  CarregarDadosComplemento();
  QDate inicial, final_;
  notas.first();
  PegarDatasInicialFinalNF(inicial, final_);
  notas.first();
  FLote.clear();
  FQuantidade = 0;
  FServicos = FCofins = FCsll = FInss = FIrrf = FPis = Decimal();
  Registro(sc0037::kCabecalho,
           {QStringLiteral("1"), QStringLiteral("002"),
            Nutil::LimparStrToAlphaNumeric(rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB").asString()),
            DataAmd(inicial), DataAmd(final_)});
  {
    TnProgressoPadrao progresso(ProgressoDoForm());
    progresso.Iniciar(QStringLiteral("Gerando TXT"), static_cast<int>(notas.recordCount()));
    for (notas.first(); !notas.eof(); notas.next()) {
      progresso.Passo();
      const auto [serie, numero] = CarregarNotaAtual();
      if (FCtx.curSERVICONOTAITEM->isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgAviso,
                Vdconsts::text("ZuliSSC0037Cancelado", QString::number(numero), serie.trimmed()));
        continue;
      }
      // The client's tax id is a numeric field: a CNPJ with letters leaves the RPS out, the rest written.
      if (const QString recusa = rps::RecusaTomadorComLetras(FCtx); !recusa.isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgErro, recusa);
        continue;
      }
      GerarRPS();
    }
  }
  const auto valor = [](const Decimal& v) { return ValorImplicito(v, 2); };
  Registro(sc0037::kRodape, {QStringLiteral("9"), QString::number(FQuantidade), valor(FServicos), QStringLiteral("0"),
                             valor(FCofins), valor(FCsll), valor(FInss), valor(FIrrf), valor(FPis)});
  if (FCtx.FOcorreramErros || FQuantidade == 0) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSSC0037LoteNaoGerado"));
    return;
  }
  const QString nome = rps::ArrumarBarraPathArquivo(FCtx.FParPath) + QStringLiteral("LOTE_RPS_NOTABLU_BLUMENAU-SC") +
                       Nutil::PreencherEsquerda(QString::number(FCtx.FParLote), 5, u'0') + QStringLiteral(".txt");
  Nutilarquivo::GravarArquivo(FLote, nome, true);
  rps::GravaLoteBanco(FCtx);
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", nome));
}

QString TZuliDPGerarArqRPSSC0037::CodigoMunicipal() {
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto item = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
  QString codigo;
  for (itens.first(); !itens.eof() && codigo.trimmed().isEmpty(); itens.next())
    codigo = item(FCtx.ixCODIGOMUNICIPAL, "ixCODIGOMUNICIPAL").asString();
  if (codigo.trimmed().isEmpty()) {
    Decimal aliquota;
    rps::PegarCamposExcecaoIss(
        FCtx, FCtx.FParCodigoEscrit,
        static_cast<int>(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger()),
        codigo, aliquota);
  }
  for (itens.first(); !itens.eof() && codigo.trimmed().isEmpty(); itens.next()) {
    const auto linha =
        nDMConexao().PrimeiraLinha(QStringLiteral("SELECT SERVICOESCRIT.CODIGOMUNICIPAL FROM SERVICOESCRIT"
                                                  " WHERE SERVICOESCRIT.CODIGOSERVICOESCRIT = ?"),
                                   {item(FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asInteger()});
    if (linha && !linha->value(0).isNull()) codigo = linha->value(0).toString();
  }
  if (codigo.trimmed().isEmpty()) {
    if (itens.eof()) itens.last();
    RelatarProblemaGeracaoRPS(
        Vdconsts::text("ZuliSSC0037SemCodigo", item(FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString()),
        true);
  }
  return Nutil::SoDigitos(rps::FormatarCodigoMunicipal(codigo.trimmed()));
}

void TZuliDPGerarArqRPSSC0037::GerarRPS() {
  const Dataset& notas = *FCtx.curCFGESCRITORIO;
  const auto nota = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&notas, ix, cache); };
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto item = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
  const QString serie = nota(FCtx.ixSERIENS, "ixSERIENS").asString().trimmed();
  const qint64 numero = nota(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();

  QString letra;
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  if (complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0)) {
    const Field& propria = rps::Campo(&complem, FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM");
    const Field& escritorio = nota(FCtx.ixSITUACAOTRIBUTARIAIPM, "ixSITUACAOTRIBUTARIAIPM");
    const Field& situacao = propria.isNull() ? escritorio : propria;
    if (!situacao.isNull()) letra = PegarSituacaoRPSLetra(Nutil::LimparStrToInteger(situacao.asString(), -1));
  }
  if (letra.isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSC0037Situacao", QString::number(numero), serie), true);

  const rps::TCfgEscritorio& cfg = FCtx.FCfgEscritorio;
  QString descricao;
  Decimal ressarcimentos, descontos;
  for (itens.first(); !itens.eof(); itens.next()) {
    const qint64 tipo = item(FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").asInteger();
    const Decimal valor = item(FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal();
    if (ItemDescrito(tipo, cfg))
      descricao +=
          TextoItem(FCtx) + QStringLiteral(" - R$ ") + FormatarDecimal(valor, QStringLiteral("#,##0.00")) + u'|';
    if (cfg.DeduzirRessarcimentos && tipo == kRessarcimento) ressarcimentos += valor;
    if (cfg.SomarTroco && tipo == kDesconto) descontos += valor;
  }
  const Decimal bruto = nota(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal();
  const Decimal servicos = bruto + descontos - ressarcimentos;
  // The note's values, alike on every item row.
  itens.first();
  descricao += Retencoes(FCtx, QStringLiteral("|"));
  const QString codigo = CodigoMunicipal();
  if (nota(FCtx.ixServicoNotaVISTAPRAZO, "ixServicoNotaVISTAPRAZO").asInteger() == 2) {
    const QDate vencimento = rps::PegarDataVencimentoNF(FCtx.FParCodigoEscrit, numero, serie);
    if (vencimento.isValid())
      descricao += QStringLiteral("Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'|';
  }
  if (!cfg.DescrPadraoServicos.trimmed().isEmpty()) descricao = cfg.DescrPadraoServicos;
  descricao = rps::IntercalarStringsComSeparador(
      {descricao, nota(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString(), FCtx.FParObservacao}, QStringLiteral("|"));

  if (bruto <= Decimal())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSC0037ValorZero", QString::number(numero)), true);
  const QString guardado = nota(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
  const QString documento = Nutil::InscrFederalCanonica(guardado);
  if (!Nutil::ValidarInscrFederal(0, documento) && !Nutil::ValidarInscrFederal(1, documento))
    RelatarProblemaGeracaoRPS(
        Vdconsts::text("ZuliSSC0037CpfCnpj", nota(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger(), guardado),
        true);

  itens.first();
  const Decimal cofins = item(FCtx.ixVALORCOFINS, "ixVALORCOFINS").asDecimal();
  const Decimal csll = item(FCtx.ixVALORCSLL, "ixVALORCSLL").asDecimal();
  const Decimal inss = item(FCtx.ixVALORINSS, "ixVALORINSS").asDecimal();
  const Decimal irrf = item(FCtx.ixVALORIRRF, "ixVALORIRRF").asDecimal();
  const Decimal pis = item(FCtx.ixVALORPIS, "ixVALORPIS").asDecimal();
  const bool retido = item(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal() > Decimal();
  const auto texto = [&](int ix, const char* cache) { return nota(ix, cache).asString(); };
  Registro(
      sc0037::kRps,
      {// 1-12: the note
       QStringLiteral("2"), QStringLiteral("0"), serie, QString::number(numero),
       DataAmd(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()), letra.isEmpty() ? QStringLiteral(" ") : letra,
       ValorImplicito(servicos, 2), QStringLiteral("0"), codigo, ValorImplicito(rps::PegarAliquota(FCtx), 2),
       retido ? QStringLiteral("1") : QStringLiteral("0"),
       texto(FCtx.ixTIPOINSCR, "ixTIPOINSCR").trimmed() == QLatin1String("2") ? QStringLiteral("2")
                                                                              : QStringLiteral("1"),
       // 13-25: the client
       documento, Nutil::SoDigitos(texto(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC")),
       Nutil::SoDigitos(texto(FCtx.ixINSCRESTADTOMADOR, "ixINSCRESTADTOMADOR")),
       texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO"), texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE"),
       texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"), texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"),
       texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"), texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"),
       texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC"), texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO"),
       Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE")),
       texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"),
       // 26-31: the withholdings and the description
       ValorImplicito(cofins, 2), ValorImplicito(csll, 2), ValorImplicito(inss, 2), ValorImplicito(irrf, 2),
       ValorImplicito(pis, 2), TextoCortado(descricao, 1000)});
  ++FQuantidade;
  FServicos += servicos;
  FCofins += cofins;
  FCsll += csll;
  FInss += inss;
  FIrrf += irrf;
  FPis += pis;
}

platform::ClassInfo Registro() {
  platform::ClassInfo info =
      zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSSC0037", fabrica<TZuliDPGerarArqRPSSC0037>);
  info.menus.front().category = QStringLiteral("110 Arquivos");
  info.menus.front().caption = QStringLiteral("Gerar Arquivo RPS (Nota Blu Blumenau - SC) ");
  info.menus.front().index = 15;
  info.menus.front().separador = true;
  return info;
}

const ClassRegistrar gerador(Registro());

}  // namespace

#include "ZuliDPGerarArqRPSSC0037.moc"
