// System 12 (Itajaí-SC): the batch built by its own rules (ZuliLoteRpsSC0126),
// every note checked and every problem reported before anything is written,
// the file named by date, office and lot, the lot kept in the office's
// configuration, then the core's send with only LoteRps signed.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/progresso_padrao.h>
#include <platform/text.h>

#include "ZuliLoteRpsSC0126.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;
namespace sc = zuli::nfse::sc0126;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSC0126CpfCnpj", "Cliente %d com CPF/CNPJ invalidos :%s"},
    {"ZuliSSC0126Razao", "Cliente %d com RAZAO SOCIAL incorreto :%s"},
    {"ZuliSSC0126Cep", "Cliente %d com CEP incorreto :%s"},
    {"ZuliSSC0126Logradouro", "Cliente %d com LOGRADOURO incorreto :%s"},
    {"ZuliSSC0126Bairro", "Cliente %d com BAIRRO incorreto :%s"},
    {"ZuliSSC0126ValorZero", "Nota Fiscal %s com Valor Total = 0,00"},
    {"ZuliSSC0126SemCodigo", "Serviço %s sem código municipal"},
    {"ZuliSSC0126Cancelado", "Não foi possível incluir o RPS n° %s (série \"%s\") no lote pois já está cancelado."},
    {"ZuliSSC0126SemInscricao", "Prestador dos servicos sem INSCRIÇÃO MUNICIPAL."},
    {"ZuliSSC0126LoteNaoGerado", "Lote RPS não gerado"},
};

class TZuliDPGerarArqRPSSC0126 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void Executar() override;
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarRpsELote(xml, certificado, true, QString());
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarSC0126"); }
  // Under the municipal schema and signed on its Prestador, as its batch queries.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int escritorio) const override {
    return {QStringLiteral("TWsdlServicoConsultaRpsSC0126"),
            {NamespaceDaInstalacao(escritorio, QStringLiteral("NamespaceSchema"))},
            [](const QString& xml, const QString& certificado) {
              return Assinar(xml, {{QStringLiteral("Prestador")}}, certificado);
            }};
  }

 private:
  // The batch written, or false with its reasons in the tree.
  bool GerarArquivo();
  // What stops the batch is an error, so that a headless run says so in its exit code.
  void Erro(const char* id) { MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text(id)); }
};

void TZuliDPGerarArqRPSSC0126::Executar() {
  TnDMPowerParam::Executar();
  // A folder that does not exist, or a range upside down, ends here: nothing is read or written.
  ValidarCarregarParametros();
  InicializarVariaveis();
  bool gerado = false;
  {
    // One snapshot of the range, and the lot with it.
    TransactionGuard transacao;
    {
      const rps::FontesCarregadas fontes(FCtx);
      gerado = GerarArquivo();
    }
    transacao.commit();
  }
  if (!gerado) return;
  if (FCtx.FIgnorarEnvio)
    GerarSemEnvio();
  else
    GerarNFSe();
}

bool TZuliDPGerarArqRPSSC0126::GerarArquivo() {
  CarregarDadosRps();
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  if (notas.isEmpty()) {
    Erro("ZuliSRpsAbrasfSemNotas");
    return false;
  }
  // Read before anything is built: without it the batch cannot name its schema.
  const QString ns = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceSchema"));
  const int escritorio = FCtx.FParCodigoEscrit;
  notas.first();
  const Field& inscricao = rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB");
  if (inscricao.isNull()) {
    Erro("ZuliSSC0126SemInscricao");
    Erro("ZuliSSC0126LoteNaoGerado");
    return false;
  }
  sc::Escritorio cfg;
  cfg.cnpj = Nutil::PreencherEsquerda(
      Nutil::LimparStrToAlphaNumeric(rps::Campo(&notas, FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL").asString(),
                                     QStringLiteral("0")),
      14, u'0');
  cfg.inscricaoMunicipal = QString::number(Nutil::LimparStrToInteger(inscricao.asString()));
  cfg.aliquotaPadrao = rps::PegarAliquotaIssPadraoEscrit(escritorio);
  cfg.deduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(escritorio);
  cfg.somarDescontos = rps::PegarSomarDescontosEscrit(escritorio);
  CarregarDadosComplemento();
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  const QString nome = Clock::current().now().toString(QStringLiteral("yyyyMMdd")) + cfg.cnpj +
                       Nutil::PreencherEsquerda(QString::number(FCtx.FParLote), 10, u'0') + QStringLiteral("rps");

  sc::LoteSC0126 lote(FCtx, cfg);
  {
    TnProgressoPadrao progresso(ProgressoDoForm());
    progresso.Iniciar(QStringLiteral("Gerando XML"), static_cast<int>(notas.recordCount()));
    for (notas.first(); !notas.eof(); notas.next()) {
      progresso.Passo();
      const auto [serie, numero] = CarregarNotaAtual();
      const bool temComplemento = complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0);
      if (FCtx.curSERVICONOTAITEM->isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSSC0126Cancelado", QString::number(numero), serie));
        continue;
      }
      for (const QString& p : lote.IncluirNota(temComplemento)) Problema(p);
    }
  }
  bool gerado = false;
  if (!FCtx.FOcorreramErros && lote.Quantidade() > 0) {
    FNomeArquivoLoteRPS = FCtx.FParPath + nome + QStringLiteral(".xml");
    TnUtilNFSE::SalvarArquivoComoUTF8(lote.Texto(ns), FNomeArquivoLoteRPS);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FNomeArquivoLoteRPS));
    gerado = true;
  } else {
    FNomeArquivoLoteRPS.clear();
    Erro("ZuliSSC0126LoteNaoGerado");
  }
  // The lot is the office's whether the batch was written or not.
  rps::GravaLoteBanco(FCtx);
  FQtdeRPSGerados = lote.Quantidade();
  FPref = QStringLiteral("Rps");
  return gerado;
}

ClassInfo Registro() {
  ClassInfo info = Gerador("TZuliDPGerarArqRPSSC0126", fabrica<TZuliDPGerarArqRPSSC0126>);
  info.menus.front().category = QStringLiteral("110 Arquivos");
  info.menus.front().caption = QStringLiteral("Gerar Arquivo Lote RPS Itajaí-SC");
  return info;
}

const ClassRegistrar gerador(Registro());

}  // namespace

#include "ZuliDPGerarArqRPSSC0126.moc"
