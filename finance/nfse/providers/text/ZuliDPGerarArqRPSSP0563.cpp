// System 21: two upload files from one range, walked twice: the notes issued
// before 23/02/2015 in the old layout ("Lote_RPS_<lote>.txt", details "2" of
// 1440) and the later ones in layout 2 ("Lote_RPS_<lote>_layout_2.txt",
// details "6" of 1786). Each file is written only when its own pass is sound;
// the files are numbered by what is written and the office keeps the highest.
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliGerarTextoFixo.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliSP0563Leiaute.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSP0563LoteNaoGerado", "%s: Lote RPS não gerado."},
};

class TZuliDPGerarArqRPSSP0563 : public TZuliGerarTextoFixo {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarCabecalho() override {
    FTamInscrMunicPrestador = 8;
    Cabecalho(sp0563::kCabecalho, FLayout2 ? QStringLiteral("002") : QStringLiteral("001"));
  }
  void GerarRodape() override;
  void GerarRPS() override;
  bool EhLayoutVigente() override {
    return FLayout2 == (Nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate() >= sp0563::kInicioLayout2);
  }
  // A client abroad has no document to check.
  QString ValidarCliente() override {
    return TomadorNoBrasil() ? TZuliGerarTextoFixo::ValidarCliente()
                             : Nutil::LimparStrToAlphaNumeric(Nota(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString());
  }
  // Kept for the end of the run: nothing is written until both passes are done.
  void FinalizarGeracaoLote() override {
    FPassos[FLayout2 ? 1 : 0] = Passo{FLote, FQtdeRPSGerados, FCtx.FOcorreramErros, FExistemRPS, FInscricoesRecusadas};
  }

 private:
  // What one pass left: its text, what it counted and whether it failed.
  struct Passo {
    QString texto;
    int quantidade = 0;
    bool erro = false;
    bool existemRps = false;
    int recusadas = 0;
  };
  bool FLayout2 = false;
  Passo FPassos[2];
};

void TZuliDPGerarArqRPSSP0563::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return nota(ix, cache).asString(); };
  const Decimal servicos = CalcularValorServicos();
  FValorTotalServicos += servicos;
  const Field& serieSubst = Complemento(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO");
  const Field& numeroSubst = Complemento(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO");
  const QString situacaoTexto =
      Complemento(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asString().trimmed();
  const qint64 codigo = Nutil::LimparStrToInteger(situacaoTexto, -1);
  const QString situacao = FLayout2 ? situacaoTexto.left(1)
                                    : QString(QChar::fromLatin1(codigo >= 0 && codigo <= 5 ? "TIFCJE"[codigo] : 'T'));
  const QString tipoTomador = TipoTomador();
  QString discriminacao = rps::MontarDiscriminacao(FCtx);
  discriminacao.replace(u'\r', u'|');
  QStringList valores{
      // 1-12: the note
      FLayout2 ? QStringLiteral("6") : QStringLiteral("2"), QStringLiteral("RPS"),
      TextoCortado(serieSubst.isNull() ? FCtx.FParSerieNF : serieSubst.asString(), 5),
      (numeroSubst.isNull() ? texto(FCtx.ixNUMERONS, "ixNUMERONS") : numeroSubst.asString()).trimmed(),
      DataAmd(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()),
      situacao.isEmpty() ? QStringLiteral(" ") : situacao, ValorImplicito(servicos, 2), QStringLiteral("0"),
      rps::PegarCodigoMunicipal(FCtx, false).remove(u'.').trimmed(), ValorImplicito(rps::PegarAliquota(FCtx), 2),
      TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"),
      tipoTomador.isEmpty() ? QStringLiteral("0") : tipoTomador.left(1),
      // 13-25: the client
      ValidarCliente(), PegarInscrMunicipalTomador(), TextoCortado(PegarInscrEstadualTomador(), 12),
      TextoNota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO", 75),
      TextoCortado(rps::PegarTipoLogradouro(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE")), 3),
      TextoNota(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE", 50),
      TextoNota(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE", 10),
      TextoNota(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE", 30),
      TextoNota(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE", 30), TextoNota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC", 50),
      TextoNota(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO", 2), PegarCepTomador(),
      TextoNota(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE", 75)};
  if (FLayout2) {
    Decimal soma;
    for (int ix : {FCtx.ixServicoNotaVALORPIS, FCtx.ixServicoNotaVALORCOFINS, FCtx.ixServicoNotaVALORINSS,
                   FCtx.ixServicoNotaVALORIRRF, FCtx.ixServicoNotaVALORCSLL}) {
      const Decimal v = nota(ix, "ixServicoNotaVALOR").asDecimal();
      soma += v;
      valores << ValorImplicito(v, 2);
    }
    const bool comLocal = QStringLiteral(";F;B;N;V;").contains(u';' + situacao + u';') && !situacao.isEmpty();
    valores << ValorImplicito(soma, 2) << QStringLiteral("0") << QString() << QStringLiteral("0") << QStringLiteral("0")
            << QString::number(comLocal ? rps::PegarCodigoMunicipioPrestacaoServico(FCtx) : 0) << QString();
  }
  valores << TextoCortado(discriminacao, 1000);
  Registro(FLayout2 ? sp0563::kRpsLayout2 : sp0563::kRpsAntigo, valores);
}

void TZuliDPGerarArqRPSSP0563::GerarRodape() {
  Registro(sp0563::kRodape, {QStringLiteral("9"), QString::number(FQtdeRPSGerados),
                             ValorImplicito(FValorTotalServicos, 2), QStringLiteral("0")});
}

void TZuliDPGerarArqRPSSP0563::Executar() {
  FPassos[0] = FPassos[1] = Passo{};
  FLayout2 = false;
  TZuliDPGerarArqRPSTxt::Executar();
  FLayout2 = true;
  TZuliDPGerarArqRPSTxt::Executar();

  const Passo& antigo = FPassos[0];
  const Passo& layout2 = FPassos[1];
  if (!antigo.existemRps) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
    return;
  }
  if (antigo.quantidade + layout2.quantidade == 0) {
    // Left out for a CNPJ the layout cannot hold, they were not cancelled.
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text(antigo.recusadas + layout2.recusadas > 0 ? "ZuliSRpsTxtLoteNaoGerado"
                                                                    : "ZuliSRpsAbrasfTodosCancelados"));
    return;
  }
  // A pass that counted notes and failed says so on its own line, whatever the other did.
  for (const auto& [p, leiaute] : {std::pair{&antigo, "Leiaute antigo"}, std::pair{&layout2, "Leiaute 2"}})
    if (p->quantidade > 0 && p->erro)
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSSP0563LoteNaoGerado", QString::fromUtf8(leiaute)));
  const QString pasta = rps::ArrumarBarraPathArquivo(FCtx.FParPath);
  qint64 lote = FCtx.FParLote;
  qint64 ultimo = -1;
  const auto gravar = [&](const Passo& p, const QString& sufixo) {
    if (p.quantidade == 0 || p.erro) return;
    const QString nome = pasta + QStringLiteral("Lote_RPS_") + QString::number(lote) + sufixo;
    Nutilarquivo::GravarArquivo(p.texto, nome, true);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", nome));
    FArquivoGerado = nome;
    ultimo = lote++;
  };
  gravar(antigo, QStringLiteral(".txt"));
  gravar(layout2, QStringLiteral("_layout_2.txt"));
  if (ultimo < 0) return;
  // The office's last lot is the highest written: the next run starts after it.
  FCtx.FNumeroLote = QString::number(ultimo);
  rps::GravaLoteBanco(FCtx);
}

const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSSP0563",
                                                             fabrica<TZuliDPGerarArqRPSSP0563>));

}  // namespace

#include "ZuliDPGerarArqRPSSP0563.moc"
