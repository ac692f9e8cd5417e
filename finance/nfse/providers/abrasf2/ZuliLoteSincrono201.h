#pragma once
// The ABRASF 2.01 synchronous batch of Coplan's family: sub-batches of the
// limit, one declaration "rps<k>" per invoice restarting in each, signed into
// its Rps and then the lot, behind the UTF-8 declaration. Success is an
// NFS-e at least in the answer: the messages beside it are the
// municipality's warnings; without a protocol the lot stands for it. An
// answer of the send with nothing in it took the lot and issued nothing yet.
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliAbrasfDeclaracao.h"
#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"

namespace zuli::nfse::provedores {

// A 2.0x generator on the generic endpoint that issues at once, its
// declarations identified by "Id".
class TZuliDeclaracaoSincrona : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico> {
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;

 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    FEhSincrono = true;
  }
};

class TZuliLoteSincrono201 : public TZuliDeclaracaoSincrona {
  using Base = TZuliDeclaracaoSincrona;

 public:
  void CriarTagRaiz() override {
    Base::CriarTagRaiz();
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.01"));
  }
  void CriarTagsLoteRps() override {
    Base::CriarTagsLoteRps();
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
  }
  const zuli::rps::ServicoDeclaracao& LinhaServico() const override {
    // A rate only where the optant withholds.
    static const zuli::rps::ServicoDeclaracao linha{
        "ValorServicos ValorPis ValorCofins ValorInss ValorIr ValorCsll ValorIss Aliquota:retido&optante",
        "IssRetido ItemListaServico CodigoCnae CodigoTributacaoMunicipio Discriminacao CodigoMunicipio "
        "ExigibilidadeISS MunicipioIncidencia"};
    return linha;
  }
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    if (nome == u"ValorIss" && !ValorIssSempre()) return std::nullopt;
    if (nome == u"CodigoCnae") return Complem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").trimmed();
    return Base::ValorServicoDeclaracao(nome);
  }
  void CriarTagsTomador() override {
    Base::CriarTagsTomador();
    FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
        .ChildNodes(QStringLiteral("IdentificacaoTomador"))
        .ChildNodes(QStringLiteral("InscricaoMunicipal"))
        .SetText(Campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString().trimmed());
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return Assinar(xml, {{QStringLiteral("InfDeclaracaoPrestacaoServico")}, {QStringLiteral("LoteRps")}}, certificado);
  }
  QString AdicionarCabecalho(const QString& xml) override { return Declaracao(Codificacao::Utf8) + xml; }
  // Success is an NFS-e at least, or the send's answer empty: the messages
  // beside an NFS-e are the municipality's warnings; without a protocol the
  // lot stands for it.
  void ExtrairDadosRetornoEnvio(platform::TRetornoWS& retorno, const platform::TnXMLDocument& doc) override {
    const platform::XmlNode raiz = doc.DocumentElement();
    QStringList mensagens;
    for (const platform::XmlNode& m :
         platform::TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='MensagemRetorno']")))
      if (!m.ChildElements().isEmpty()) mensagens << platform::TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
    const QList<platform::XmlNode> entradas =
        platform::TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='InfNfse']"));
    for (const platform::XmlNode& inf : entradas) {
      platform::TNFSeGerada g;
      if (!zuli::nfse::unitaria::LerNfse(inf, g)) continue;
      g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
      g.numeroRps = zuli::nfse::unitaria::Texto(
          platform::TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps")), "Numero");
      g.serieRps = FCtx.FParSerieNF;
      if (!g.numeroRps.isEmpty()) retorno.nfses << g;
    }
    // The answer of the send with neither NFS-e nor messages: the lot was
    // taken and its NFS-e are still to come, asked for by the query.
    const bool aceitoSemNfse =
        entradas.isEmpty() && mensagens.isEmpty() &&
        !platform::TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("EnviarLoteRpsSincronoResposta")).isNull();
    if (retorno.nfses.isEmpty() && !aceitoSemNfse) {
      retorno.mensagens =
          mensagens.isEmpty() ? QStringList{platform::Vdconsts::text("ZuliSProvRespostaNaoReconhecida")} : mensagens;
      return;
    }
    if (!mensagens.isEmpty())
      MostrarMensagemNaTree(platform::Vdconsts::text("ZuliSGovDigitalAvisos"), platform::TnTipoMensagem::ntMsgAviso,
                            &mensagens);
    const QString protocolo =
        platform::TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("Protocolo")).Text().trimmed();
    retorno.protocolo = protocolo.isEmpty() ? QString::number(FCtx.FParLote) : protocolo;
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    retorno.sucesso = true;
  }

  // A fault, an error status or an answer of another form issues nothing:
  // the sub-batch is reported with its log, and the range goes on.
  void GerarNFSe() override {
    FLogResposta.clear();
    try {
      Base::GerarNFSe();
    } catch (const platform::Error& e) {
      FGerouNFSe = false;
      MsgTree(platform::TnTipoMensagem::ntMsgErro, platform::Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
      if (!FLogResposta.isEmpty())
        MsgTree(platform::TnTipoMensagem::ntMsgInformacao,
                platform::Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
    }
  }
  std::unique_ptr<platform::TWsdlServico> CriarWsdlServicoEnviar() override {
    std::unique_ptr<platform::TWsdlServico> servico = CriarCliente();
    FLogResposta = servico->PegarNomeArqLogResponse();
    return servico;
  }

 protected:
  // The ISS value goes, zero included; else it is left out.
  virtual bool ValorIssSempre() const { return false; }
  // The send client; the generic one the configuration names unless told otherwise.
  virtual std::unique_ptr<platform::TWsdlServico> CriarCliente() { return Base::CriarWsdlServicoEnviar(); }
  QString FLogResposta;
};

}  // namespace zuli::nfse::provedores
