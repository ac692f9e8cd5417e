// MGM (system 97): each invoice's values sent as EnvNfe's parameters; "ok"
// accepts it as a lot of its own, which the batch query then follows.
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>

#include "ZuliDPGerarArqRPSBase.h"
#include "ZuliEnvioEmCurso.h"
#include "ZuliNfseMGM.h"
#include "ZuliProvedoresNotaANota.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::mgm;
namespace rps = zuli::rps;

namespace {

// Keys and texts for Vdconsts::text, whose arguments fill the placeholders from left to right. A
// reworded text must keep their order and kind: the eight-item message takes a text (series and
// number) and then an integer, the item count.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSMGMLoteRecebido", "O lote RPS nº %s foi recebido com sucesso pelo site da prefeitura. "},
    {"ZuliSMGMLoteNaoGerado", "Lote RPS não gerado"},
    {"ZuliSMGMLoteGuardado", "Lote RPS gerado sem envio à prefeitura. Arquivo: %s"},
    {"ZuliSMGMClienteIncorreto", "Cliente %s com %s incorreto :%s"},
    {"ZuliSMGMMaisDeOitoItens",
     "A nota %s tem %d itens: o serviço da prefeitura recebe no máximo 8. Divida a nota antes de enviá-la."},
    {"ZuliSMGMSemCfg", "O escritório %d não possui configuração de NFS-e: informe-a antes de enviar os RPS."},
    {"ZuliSMGMConsultaSemNfse", "a consulta da nota %s não trouxe a NFS-e: %s"},
};

// Shared by ValidarItens, which refuses a longer invoice, and by the loop in MontarNfseEnvio, so
// the numbered elements stop at item8.
constexpr int kMaxItens = 8;

// Works on whichever invoice the cursors in FCtx stand on. EnviarNota has three ways out: an
// Aceite when the service said "ok", an empty optional when nothing was sent, and a thrown Parada
// when the service answered anything else.
class TZuliDPGerarArqRPSMGM : public TZuliDPGerarArqRPSNotaANota, public IGerarLoteRpsComDadosSimplesNacional {
  Q_OBJECT
 public:
  // The flag is raised along with the data, because a default-filled structure could not be told
  // from real values when MontarNfseEnvio decides whether to write the ss* elements.
  void SetDadosSimplesNacional(const zuli::nfse::TnDadosSimplesNacional& dados) override {
    FDadosSimplesNacional = dados;
    FPossuiDadosSimplesNacional = true;
  }

  // Must run before EnviarNota, which dereferences FCfgNfse without testing it. An office with no
  // configuration stops here by exception, before any invoice is touched.
  void ValidarCarregarParametros() override {
    TZuliDPGerarArqRPSNotaANota::ValidarCarregarParametros();
    FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!FCfgNfse) throw Error(Vdconsts::text("ZuliSMGMSemCfg", FCtx.FParCodigoEscrit));
  }

 protected:
  // The request identifies the sender by the `usuario` and `pass` elements taken from the office's
  // configuration, so no certificate is needed.
  bool UsaCertificado() const override { return false; }

  std::optional<Aceite> EnviarNota() override {
    // The item count is looked at only once the customer's data passes, so an invoice wrong in
    // both ways shows the item warning on the next try.
    if (!ValidarTomador() || !ValidarItens()) {
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSMGMLoteNaoGerado"));
      return std::nullopt;
    }
    TnNfseMGM envio = MontarNfseEnvio();
    const QString senha = envio.Valor(QStringLiteral("pass"));
    // The password is registered with the log before the request is written or sent; moved further
    // down, it would come after the first text that may hold it.
    ExchangeLog::RegistrarSegredo(senha);
    if (FCtx.FIgnorarEnvio) {
      // Generated only: the request as the log keeps it, its password hidden;
      // nothing reaches the municipality and nothing is recorded as sent.
      const QString arquivo = Nutilarquivo::JuntarCaminho(
          FCtx.FParPath, QStringLiteral("Envio_Lote_%1_%2.xml").arg(FCtx.FNumeroLote.trimmed()).arg(NumeroNota()));
      // Lot 12 and invoice 345 give Envio_Lote_12_345.xml in the FParPath folder. The invoice
      // number keeps the files of one run apart.
      ExchangeLog::Gravar(arquivo, envio.XmlParaLog());
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSMGMLoteGuardado", arquivo));
      return std::nullopt;
    }
    TnWsdlServicoMGMEnvio cliente(envio, *FCfgNfse, QStringLiteral("URLEnvio"),
                                  QStringLiteral("Envio_Lote_") + FCtx.FNumeroLote, FCtx.FParPath);
    // The second argument is the log's version of the request, not the one `cliente` was built
    // with.
    const QString resposta = Chamar(cliente, envio.XmlParaLog());
    // Blanks and line breaks around the word are the transport's, not a refusal.
    if (resposta.trimmed().toLower() != QLatin1String("ok")) {
      // The answer has no structure to take apart, so its whole text is shown as the reason.
      MsgTree(TnTipoMensagem::ntMsgErro, resposta);
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSMGMLoteNaoGerado"));
      MsgTree(TnTipoMensagem::ntMsgInformacao,
              Vdconsts::text("ZuliSRpsConsulteArquivo", cliente.PegarNomeArqLogResponse()));
      // Unlike the empty optional returned above, this leaves by exception, since the municipality
      // did receive the request and turned it down.
      throw Parada{};
    }
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSMGMLoteRecebido", FCtx.FNumeroLote));
    // An "ok" carries no number or protocol, so the lot is identified by our own number, and the
    // second member stays empty.
    return Aceite{FCtx.FNumeroLote.trimmed(), {}};
  }

  // A send left without an answer: each invoice is asked by its number, as
  // the batch query asks. Only a page with its NFS-e tells; the service has
  // no answer that says it never had the invoice, so anything else stays
  // unknown.
  ConsultaRps ConsultaPorRps(const rps::EnvioEmCurso& envio) override {
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(envio.escritorio);
    // Without a configuration the function returned is empty, so it has to be tested before it is
    // called.
    if (!cfg) return {};
    QString pasta = FCtx.FParPath;
    // Either kind of slash counts as an ending: "C:/rps" becomes "C:/rps/", while "C:\rps\" stays
    // as it is. An empty folder stays empty, since a lone "/" would point to the root.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(u'\\')) pasta += u'/';
    const QString cnpj = rps::PrestadorDoEscritorio(envio.escritorio).cnpj;
    // Configuration, send data, folder and CNPJ are captured by value because the function is
    // called after this method has returned. Only `this` is held by pointer, so the object must
    // outlive the function.
    return [this, cfg = *cfg, envio, pasta, cnpj](qint64 numero) {
      const NotaMgm nota{envio.escritorio, cnpj,  envio.serie,
                         numero,           pasta, QStringLiteral("Consulta_Lote_%1_%2").arg(envio.lote).arg(numero)};
      const TRetornoWS r =
          ConsultarNotaMgm(cfg, nota, [this](const QString& aviso) { MsgTree(TnTipoMensagem::ntMsgAviso, aviso); });
      // `tipo` is set only on success. Otherwise it keeps its initial value, and `motivo` tells
      // which invoice was asked about and what came back.
      RespostaRps resposta;
      if (r.sucesso) {
        resposta.tipo = RespostaRps::Emitida;
        resposta.nfses = r.nfses;
      } else {
        resposta.motivo = Vdconsts::text("ZuliSMGMConsultaSemNfse", QString::number(numero), r.mensagem.trimmed());
      }
      return resposta;
    };
  }

  void AposAceite(qint64 lote) override {
    // The query follows the lot just recorded, not the run's first one.
    const qint64 parametro = FCtx.FParLote;
    // ChamarConsultaLote receives the whole FCtx, so the lot is passed by changing FParLote for
    // the length of the call. Both ways out put the old value back; without that, the rest of the
    // run would go on with this invoice's lot.
    FCtx.FParLote = lote;
    try {
      rps::ChamarConsultaLote(FCtx, QString(), this);
    } catch (...) {
      FCtx.FParLote = parametro;
      throw;
    }
    FCtx.FParLote = parametro;
  }

 private:
  // `ix` and `cache` go together: callers pass an index member of FCtx and that same member's name
  // as text. Change both or neither.
  QString Texto(int ix, const char* cache) const {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), ix, cache).asString();
  }
  // The invoice's own value, by its column in the RPS row.
  QString Dinheiro(const char* coluna) const {
    // Reads by column name instead of a kept index, and writes the value with two decimals.
    return rps::IntFormatFloat(FCtx.curCFGESCRITORIO->field(QString::fromLatin1(coluna)).asDecimal(), 2);
  }
  // Only "1", after trimming, counts as opting in; an empty complement field means no.
  bool OptanteSimples() const {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemOPTANTESIMPLESNACIONAL,
                      "ixComplemOPTANTESIMPLESNACIONAL")
               .asString()
               .trimmed() == QLatin1String("1");
  }

  // Each check runs even after an earlier one failed, so the user gets one warning per wrong field
  // in a single pass. `ok` can only go from true to false.
  bool ValidarTomador() {
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    const QString cliente = Texto(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE");
    bool ok = true;
    const auto checar = [&](bool falha, const char* rotulo, const QString& valor) {
      if (!falha) return;
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSMGMClienteIncorreto", cliente, QString::fromLatin1(rotulo), valor));
      ok = false;
    };
    const Field& razao = rps::Campo(nota, FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
    const QString cep = Texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE");
    const Field& numero = rps::Campo(nota, FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
    checar(razao.isNull(), "RAZAO SOCIAL", razao.asString());
    // The length is measured on the cleaned text, but the warning shows the CEP as it is stored,
    // so the user can find it in the record.
    checar(Nutil::LimparStrToAlphaNumeric(cep, QStringLiteral("0")).size() != 8, "CEP", cep);
    checar(Texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").isEmpty(), "LOGRADOURO",
           Texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE"));
    checar(numero.isNull(), "NUMERO", numero.asString());
    checar(Texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").isEmpty(), "BAIRRO",
           Texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"));
    return ok;
  }

  // A ninth item has no place in the request: the invoice is not sent short.
  bool ValidarItens() {
    const int itens = FCtx.curSERVICONOTAITEM->recordCount();
    if (itens <= kMaxItens) return true;
    MsgTree(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSMGMMaisDeOitoItens", SerieNota() + u' ' + QString::number(NumeroNota()), itens));
    return false;
  }

  // Needs FCfgNfse loaded and the cursors on the invoice to send. It moves the item cursor: to the
  // first row, through the items, then to the last one.
  TnNfseMGM MontarNfseEnvio() {
    TnNfseMGM e = NewNfseEnvio();
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    const auto def = [&](const char* nome, const QString& valor) { e.Definir(QString::fromLatin1(nome), valor); };
    const QString numero = QString::number(NumeroNota());
    def("usuario", FCfgNfse->ExtrairURLDaCfgNfse(QStringLiteral("usuario")));
    def("pass", FCfgNfse->senha());
    def("prf", FCfgNfse->ExtrairURLDaCfgNfse(QStringLiteral("prf")));
    def("usr", Texto(FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL"));
    def("ctr", numero);
    def("cnpj", Texto(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC"));
    QString razao = Texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
    def("cnpjn", Nutil::LimparString(razao, false, false, false));
    def("ie", QString());
    def("im", Texto(FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB"));
    def("lgr",
        Texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE") + u' ' + Texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"));
    def("num", Texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"));
    def("cpl", Texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"));
    def("bai", Texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"));
    def("cid", Texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC"));
    def("est", Texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO"));
    def("cep", QString::number(Nutil::LimparStrToInteger(Texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE"), 0)));
    def("fon",
        Texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE") + Texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"));
    def("mail", Texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"));
    const QDate emissao = rps::Campo(nota, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
    def("dat", emissao.toString(QStringLiteral("dd/MM/yyyy")));
    def("f1n", numero);
    Dataset& itens = *FCtx.curSERVICONOTAITEM;
    // The due date and the rate below are read with the item cursor on the first row.
    itens.first();
    const bool aPrazo = FCtx.curCFGESCRITORIO->field(QStringLiteral("VISTAPRAZO")).asInteger() == 2;
    // Only VISTAPRAZO 2 looks up a due date by office, number and series. With any other value f1d
    // repeats the issue date.
    const QDate vencimento =
        aPrazo ? rps::PegarDataVencimentoNF(FCtx.FParCodigoEscrit, NumeroNota(), SerieNota()) : emissao;
    def("f1d", vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    def("f1v", Dinheiro("VALORLIQUIDO"));
    // Read once, ahead of the loop, so each item row carries the same rate.
    const QString aliquota = rps::IntFormatFloat(rps::PegarAliquota(FCtx), 2);
    const bool simples = OptanteSimples();
    int n = 0;
    for (itens.first(); !itens.eof() && n < kMaxItens; itens.next()) {
      // Incremented before use, so the names start at 1: the first row fills item1, aliq1 and
      // val1, the second item2, aliq2 and val2.
      const QString i = QString::number(++n);
      const QString codigo =
          Texto(FCtx.ixCfgEscritCODIGOTRIBMUNICSIMPLESNACIONAL, "ixCfgEscritCODIGOTRIBMUNICSIMPLESNACIONAL");
      const QString municipal = rps::Campo(&itens, FCtx.ixCODIGOMUNICIPAL, "ixCODIGOMUNICIPAL").asString();
      const QString valor = rps::IntFormatFloat(
          rps::Campo(&itens, FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal(), 2);
      // For an opting office `item` takes the code from its configuration, and the item's
      // municipal code moves to `iteser`, with rate and value repeated beside it. For the others
      // the municipal code goes in `item`, and the *ser elements are not set.
      e.Definir(QStringLiteral("item") + i, simples ? codigo : municipal);
      e.Definir(QStringLiteral("aliq") + i, aliquota);
      e.Definir(QStringLiteral("val") + i, valor);
      if (simples) {
        e.Definir(QStringLiteral("iteser") + i, municipal);
        e.Definir(QStringLiteral("alqser") + i, aliquota);
        e.Definir(QStringLiteral("valser") + i, valor);
      }
    }
    // The loop can end past the last row. Going back to it leaves a current record for the calls
    // below that take FCtx; an empty set has no row to return to.
    if (!itens.isEmpty()) itens.last();
    const Decimal issRetido = FCtx.curCFGESCRITORIO->field(QStringLiteral("VALORISSRETIDO")).asDecimal();
    def("loc", QStringLiteral("0000"));
    // This flag and `issret` below follow the same test, so they cannot disagree: 15.5 withheld
    // gives SIM and 15.50, while zero or a negative value gives NAO and a zero amount.
    def("ret", issRetido > Decimal() ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    def("txt", rps::MontarDiscriminacao(FCtx));
    const QString total = rps::IntFormatFloat(rps::CalcularValorTotalNota(FCtx), 2);
    def("val", total);
    def("valtrib", total);
    def("iss", Dinheiro("VALORISS"));
    def("issret", rps::IntFormatFloat(issRetido > Decimal() ? issRetido : Decimal(), 2));
    def("desci", QStringLiteral("0.00"));
    def("desco", Dinheiro("VALORBONIF"));
    // Each pair is the request's element and the column it comes from: five bases, five rates,
    // then five amounts. Rates pass through Dinheiro too, so they also have two decimals.
    for (const auto& [elemento, coluna] :
         {std::pair{"binss", "BASEINSS"}, std::pair{"birrf", "BASEIRRF"}, std::pair{"bcsll", "BASECSLL"},
          std::pair{"bpis", "BASEPIS"}, std::pair{"bcofins", "BASECOFINS"}, std::pair{"ainss", "ALIQINSS"},
          std::pair{"airrf", "ALIQIRRF"}, std::pair{"acsll", "ALIQCSLL"}, std::pair{"apis", "ALIQPIS"},
          std::pair{"acofins", "ALIQCOFINS"}, std::pair{"inss", "VALORINSS"}, std::pair{"irrf", "VALORIRRF"},
          std::pair{"csll", "VALORCSLL"}, std::pair{"pis", "VALORPIS"}, std::pair{"cofins", "VALORCOFINS"}})
      def(elemento, Dinheiro(coluna));
    def("paisest", QString());
    // Left out altogether, not sent as zeros, when SetDadosSimplesNacional was not called.
    if (FPossuiDadosSimplesNacional) {
      def("ssrecbr", rps::IntFormatFloat(FDadosSimplesNacional.receitaBruta, 2));
      def("ssanexo", FDadosSimplesNacional.anexo);
      def("ssdtini", FDadosSimplesNacional.inicioAtividade.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return e;
  }

  // Empty until ValidarCarregarParametros has run.
  std::optional<TCfgNfse> FCfgNfse;
  zuli::nfse::TnDadosSimplesNacional FDadosSimplesNacional;
  bool FPossuiDadosSimplesNacional = false;
};

// The class sits in an unnamed namespace, so other sources cannot name it. It is reached through
// this registration, whose text must stay equal to the name they ask for.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSMGM", fabrica<TZuliDPGerarArqRPSMGM>));

}  // namespace

#include "ZuliDPGerarArqRPSMGM.moc"
