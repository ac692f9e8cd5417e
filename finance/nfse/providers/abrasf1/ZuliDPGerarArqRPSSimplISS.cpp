// Systems 38 and 80 (SimplISS): the "nfse_3" batch, its root and lot prefixed
// in the service's two namespaces, values and items of its own; sent unsigned
// with the office's login and pass code in the body, the two declarations
// taken out of the sent text; the lot moves only once accepted. Its query is
// one typed call, the provider's Cnpj the login; one RPS is asked as the
// batch is sent, its ABRASF request in the body.
#include <libxml/tree.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliEnviadorLoteRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlSimplISS.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::kit::Troca;
using zuli::nfse::soap::FabricaSimplIssServico;
using zuli::nfse::soap::TnObjetoSoap;
namespace rps = zuli::rps;
namespace soap = zuli::nfse::soap;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSimplIssSemRazao", "Cliente não possui RAZAO SOCIAL."},
    {"ZuliSSimplIssSemNumero", "Cliente não possui NUMERO de Endereço:%s"},
    {"ZuliSSimplIssQuantidade",
     "RPS %s: a quantidade %s do item \"%s\" não é um número inteiro, que o leiaute da prefeitura exige."},
    {"ZuliSSimplIssLoteConfirmou", "A consulta do lote confirmou a geração de %d NFSe a partir do lote informado. "},
    {"ZuliSSimplIssNenhumaNfse",
     "A consulta do lote não retornou nenhuma NFS-e nem mensagem: o lote ainda não foi processado; tente mais tarde."},
};

// The sender and the query take the login and pass code of the office.
std::unique_ptr<soap::TWsdlServicoSimplISS> Cliente(const char* nome, const QString& url, const QString& descricao,
                                                    const QString& pasta, int codigoEscrit) {
  const FabricaSimplIssServico* f = zuli::nfse::RegistroNfse::Buscar<FabricaSimplIssServico>(QLatin1String(nome));
  if (!f) return nullptr;
  QString login, senha;
  TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(codigoEscrit, login, senha);
  return (*f)(url, descricao, pasta, login, senha);
}

// A prefixed element in no namespace of its own: its children go unprefixed.
void Prefixar(XmlNode no, const char* prefixo, const QString& uri) {
  const QByteArray p(prefixo), u = uri.toUtf8();
  xmlNewNs(no.raw(), BAD_CAST u.constData(), BAD_CAST p.constData());
  xmlNodeSetName(no.raw(), BAD_CAST(p + ':' + no.LocalName().toUtf8()).constData());
}

class TZuliDPGerarArqRPSSimplISS : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSProvedor::InicializarVariaveis();
    // Only an accepted send consumes the lot.
    FIncrementarLoteAposEnvio = false;
  }
  void CriarTagRaiz() override {
    XmlNode raiz = FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")));
    Prefixar(raiz, "sis", soap::NsSimplIssServico());
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    Prefixar(FNodeLoteRps, "nfse", soap::NsSimplIssDados());
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsLoteRps();
    FNodeInfRps.AddChild(QStringLiteral("OutrasInformacoes"));
  }
  void CriarTagsServico() override {
    const Decimal total = rps::CalcularValorTotalNota(FCtx);
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    itens->first();
    const auto dec = [this](int ix, const char* cache) {
      return rps::Campo(FCtx.curSERVICONOTAITEM.get(), ix, cache).asDecimal();
    };
    const auto dinheiro = [](const Decimal& v) { return rps::IntFormatFloat(v, 2); };
    const bool retido = TemIssRetido();
    const Decimal pis = dec(FCtx.ixVALORPIS, "ixVALORPIS"), cofins = dec(FCtx.ixVALORCOFINS, "ixVALORCOFINS"),
                  inss = dec(FCtx.ixVALORINSS, "ixVALORINSS"), ir = dec(FCtx.ixVALORIRRF, "ixVALORIRRF"),
                  csll = dec(FCtx.ixVALORCSLL, "ixVALORCSLL"),
                  issRetido = dec(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
    XmlNode servico = FNodeInfRps.AddChild(QStringLiteral("Servico"));
    XmlNode v = servico.AddChild(QStringLiteral("Valores"));
    v.AddChild(QStringLiteral("ValorServicos"), dinheiro(total));
    v.AddChild(QStringLiteral("ValorDeducoes"), QStringLiteral("0"));
    v.AddChild(QStringLiteral("ValorPis"), dinheiro(pis));
    v.AddChild(QStringLiteral("ValorCofins"), dinheiro(cofins));
    v.AddChild(QStringLiteral("ValorInss"), dinheiro(inss));
    v.AddChild(QStringLiteral("ValorIr"), dinheiro(ir));
    v.AddChild(QStringLiteral("ValorCsll"), dinheiro(csll));
    v.AddChild(QStringLiteral("IssRetido"), retido ? QStringLiteral("1") : QStringLiteral("2"));
    const Decimal iss =
        Nutil::RoundValor((total * rps::PegarAliquota(FCtx)).divide(Decimal(100), 6, Rounding::HalfAwayFromZero), 2);
    v.AddChild(QStringLiteral("ValorIss"), dinheiro(iss));
    if (retido) v.AddChild(QStringLiteral("ValorIssRetido"), dinheiro(issRetido));
    v.AddChild(QStringLiteral("OutrasRetencoes"), QStringLiteral("0.00"));
    v.AddChild(QStringLiteral("BaseCalculo"), dinheiro(total));
    v.AddChild(QStringLiteral("Aliquota"), PegarAliquotaStr());
    Decimal liquido = total - pis - cofins - inss - ir - csll;
    if (retido) liquido -= issRetido;
    v.AddChild(QStringLiteral("ValorLiquidoNfse"), dinheiro(liquido));
    v.AddChild(QStringLiteral("DescontoIncondicionado"), QStringLiteral("0.00"));
    v.AddChild(QStringLiteral("DescontoCondicionado"), QStringLiteral("0.00"));
    CriarTagsServicoPrestado(servico);
    const QString numero = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed();
    for (itens->first(); !itens->eof(); itens->next()) {
      QString descricao = rps::Campo(itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString();
      Nutil::LimparString(descricao);
      XmlNode item = servico.AddChild(QStringLiteral("ItensServico"));
      item.AddChild(QStringLiteral("Descricao"), descricao);
      item.AddChild(QStringLiteral("Quantidade"), Quantidade(numero, descricao));
      item.AddChild(
          QStringLiteral("ValorUnitario"),
          dinheiro(rps::Campo(itens, FCtx.ixItemVALORUNITSERVNOTAITEM, "ixItemVALORUNITSERVNOTAITEM").asDecimal()));
    }
    itens->first();
  }
  void CriarTagsTomador() override {
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    rps::TomadorDeclaracao linha;
    // The taker's own state registration, not the office's.
    linha.identificacao = [&](XmlNode& id) {
      id.AddChild(QStringLiteral("InscricaoEstadual"),
                  Nutil::LimparStrToAlphaNumeric(
                      rps::Campo(notas, FCtx.ixINSCRESTADTOMADOR, "ixINSCRESTADTOMADOR").asString()));
    };
    linha.faltou = [&](rps::TomadorDeclaracao::Falta f) {
      MsgTree(TnTipoMensagem::ntMsgErro,
              f == rps::TomadorDeclaracao::Falta::Razao
                  ? Vdconsts::text("ZuliSSimplIssSemRazao")
                  : Vdconsts::text("ZuliSSimplIssSemNumero",
                                   rps::Campo(notas, FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE").asString()));
      FCtx.FOcorreramErros = true;
    };
    linha.numero = rps::TomadorDeclaracao::Numero::Guardado;
    linha.numeroExigido = true;
    CriarTomadorDeclaracao(linha);
  }
  // The plain rate in its shortest form: 2, 2.5.
  QString PegarAliquotaStr() override { return rps::PegarAliquota(FCtx).normalized().toString(); }
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    std::unique_ptr<soap::TWsdlServicoSimplISS> c =
        Cliente(kEnvio, TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true),
                QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote), FCtx.FParPath, FCtx.FParCodigoEscrit);
    if (!c) throw Error(Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), kEnvio));
    FLogResposta = c->PegarNomeArqLogResponse();
    return c;
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    QString texto = resposta;
    const QString servico = QStringLiteral(" xmlns=\"%1\"").arg(soap::NsSimplIssServico());
    const qsizetype i = texto.indexOf(servico, 0, Qt::CaseInsensitive);
    if (i >= 0) texto.remove(i, servico.size());
    texto.remove(QStringLiteral(" xmlns=\"%1\"").arg(soap::NsSimplIssDados()), Qt::CaseInsensitive);
    return TEnviadorLoteRPSPR0094(FCtx.FParPath, static_cast<int>(FCtx.FParLote))
        .MontarRetornoWS(texto, QStringLiteral("RecepcionarLoteRpsResult"));
  }
  // The service's ConsultarNfsePorRps takes the ABRASF 1.00 request in its
  // data namespace, beside the office's login and pass code, as the batch.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int escritorio) const override {
    return {QStringLiteral("TWsdlServicoSimplISSConsultarRps"),
            {soap::NsSimplIssDados()},
            {},
            [escritorio](const zuli::nfse::ConfigServicoWsdl& cfg) -> std::unique_ptr<TWsdlServico> {
              return Cliente("TWsdlServicoSimplISSConsultarRps", cfg.url, cfg.descricao, cfg.pastaLog, escritorio);
            }};
  }
  // The nfse_3 layout is not the published ABRASF schema.
  QString PegarArquivoSchema() override { return {}; }
  // Nothing is signed: no certificate is asked.
  QString PegarCertificadoAbrasf() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QLatin1String(kEnvio); }
  std::optional<Assinaturas> AssinaturasEnvio() const override { return Assinaturas{}; }
  zuli::nfse::kit::TabelaTrocas TrocasEnvio() const override {
    return {{QStringLiteral("<sis:EnviarLoteRpsEnvio xmlns:sis=\"%1\"").arg(soap::NsSimplIssServico()),
             QStringLiteral("<sis:EnviarLoteRpsEnvio"), true, true},
            {QStringLiteral("<nfse:LoteRps xmlns:nfse=\"%1\"").arg(soap::NsSimplIssDados()),
             QStringLiteral("<nfse:LoteRps"), true, true}};
  }

 private:
  static constexpr const char* kEnvio = "TWsdlServicoSimplISSEnviar";
  // An integer as it stands; none is 1; a fraction cannot be sent as one.
  QString Quantidade(const QString& rpsNumero, const QString& descricao) {
    const Field& q =
        rps::Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM");
    if (q.isNull() || q.asString().trimmed().isEmpty()) return QStringLiteral("1");
    const Decimal d = q.asDecimal();
    const Decimal inteiro = Nutil::RoundValor(d, 0);
    if (d != inteiro) {
      Problema(Vdconsts::text("ZuliSSimplIssQuantidade", rpsNumero, d.normalized().toString(), descricao));
      return d.normalized().toString();
    }
    return inteiro.normalized().toString();
  }
};

class TZuliDPConsultarLoteRPSRSSimplISS : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  void Consultar() override {
    PrepararConsultaLote();
    std::unique_ptr<soap::TWsdlServicoSimplISS> c =
        Cliente(kConsulta, FUrlConsulta, QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS), FParPastaDestino,
                FParCodigoEscrit);
    auto* consulta = dynamic_cast<soap::TWsdlServicoSimplISSConsultar*>(c.get());
    if (!consulta)
      throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, QLatin1String(kConsulta)));
    TnObjetoSoap resposta;
    try {
      resposta = consulta->ChamarConsultarLoteRps(FProtocolo, FInscrMunicEscrit);
    } catch (const Error& e) {
      throw EConsultarLote(e.mensagem());
    }
    const TRetornoWS retorno = LerRetornoConsultaLote(resposta);
    if (!retorno.sucesso) {
      MostrarMensagemNaTree(retorno.mensagem,
                            retorno.mensagens.isEmpty() ? TnTipoMensagem::ntMsgAviso : TnTipoMensagem::ntMsgErro,
                            retorno.mensagens);
      return;
    }
    ChamarAtualizarDadosServicoNotaComplem(retorno.nfses);
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgConfirmacao,
                          MontarArrayDescrNFSeGeradas(retorno.nfses));
  }

 protected:
  QString ClienteSituacao() const override { return {}; }
  QString ClienteLote() const override { return QLatin1String(kConsulta); }

 private:
  static constexpr const char* kConsulta = "TWsdlServicoSimplISSConsultar";
  TRetornoWS LerRetornoConsultaLote(const TnObjetoSoap& r) const {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    const QList<const TnObjetoSoap*> mensagens = r.Objetos(QStringLiteral("ListaMensagemRetorno"));
    if (!mensagens.isEmpty()) {
      retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
      for (const TnObjetoSoap* m : mensagens)
        retorno.mensagens << m->Valor(QStringLiteral("Codigo")) + QStringLiteral(" - ") +
                                 m->Valor(QStringLiteral("Mensagem")) + QStringLiteral(" - ") +
                                 m->Valor(QStringLiteral("Correcao"));
      return retorno;
    }
    for (const TnObjetoSoap* comp : r.Objetos(QStringLiteral("ListaNfse"))) {
      const TnObjetoSoap* nfse = comp->Objeto(QStringLiteral("Nfse"));
      const TnObjetoSoap* inf = nfse ? nfse->Objeto(QStringLiteral("InfNfse")) : nullptr;
      if (!inf) continue;
      const TnObjetoSoap* id = inf->Objeto(QStringLiteral("IdentificacaoRps"));
      TNFSeGerada g;
      g.codigoEscrit = QString::number(FParCodigoEscrit);
      g.numeroRps = id ? id->Valor(QStringLiteral("Numero")) : QString();
      g.serieRps = id ? id->Valor(QStringLiteral("Serie")) : QString();
      g.status = QStringLiteral("1");
      g.codigoVerificacao = inf->Valor(QStringLiteral("CodigoVerificacao"));
      g.dataEmissao = TnUtilNFSE::DateTimeXMLToDateTime(inf->Valor(QStringLiteral("DataEmissao")))
                          .toString(QStringLiteral("dd/MM/yyyy"));
      g.numeroNfse = inf->Valor(QStringLiteral("Numero"));
      retorno.nfses << g;
    }
    // Neither messages nor NFS-e: nothing was issued yet.
    if (retorno.nfses.isEmpty()) {
      retorno.mensagem = Vdconsts::text("ZuliSSimplIssNenhumaNfse");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSSimplIssLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    return retorno;
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSSimplISS", fabrica<TZuliDPGerarArqRPSSimplISS>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSRSSimplISS",
                                       fabrica<TZuliDPConsultarLoteRPSRSSimplISS>));

}  // namespace

#include "ZuliDPGerarArqRPSSimplISS.moc"
