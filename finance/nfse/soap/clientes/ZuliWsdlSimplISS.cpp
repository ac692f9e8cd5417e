#include "ZuliWsdlSimplISS.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::soap {

QString NsSimplIssServico() { return QStringLiteral("http://www.sistema.com.br/Sistema.Ws.Nfse"); }
QString NsSimplIssDados() { return QStringLiteral("http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd"); }
QString NsSimplIssCredenciais() { return NsSimplIssServico() + QStringLiteral(".Cn"); }

namespace {

using K = TipoCampoSoap;

CampoSoapDef T(const char* n) { return {n}; }
CampoSoapDef N(const char* n, bool req = false) { return {.nome = n, .tipo = K::Numero, .obrigatorio = req}; }
CampoSoapDef A(const char* n) { return {.nome = n, .tipo = K::Atributo}; }
CampoSoapDef O(const char* n, const char* c) { return {.nome = n, .tipo = K::Objeto, .classe = c}; }
CampoSoapDef L(const char* n, const char* c, const char* item) {
  return {.nome = n, .tipo = K::Lista, .classe = c, .item = item};
}
CampoSoapDef R(const char* n) { return {.nome = n, .tipo = K::XmlBruto, .repete = true}; }
// A required text (a date-time): written, empty, also when not set.
CampoSoapDef TR(const char* n) { return {.nome = n, .obrigatorio = true}; }

const ClasseSoapDef* Classe(const TabelaClassesSoap& t, const QString& nome) {
  for (const ClasseSoapDef& c : t)
    if (nome == QLatin1String(c.nome)) return &c;
  return nullptr;
}

}  // namespace

const TabelaClassesSoap& ClassesSimplIss() {
  static const TabelaClassesSoap t{
      {"ConsultarLoteRpsEnvio", {O("Prestador", "tcIdentificacaoPrestador"), T("Protocolo")}},
      {"ConsultarLoteRpsResposta",
       {L("ListaMensagemRetorno", "tcMensagemRetorno", "MensagemRetorno"), L("ListaNfse", "tcCompNfse", "CompNfse")}},
      {"CancelarNfseEnvio", {O("Pedido", "tcPedidoCancelamento")}},
      {"CancelarNfseResposta",
       {O("Cancelamento", "tcCancelamentoNfse"), L("ListaMensagemRetorno", "tcMensagemRetorno", "MensagemRetorno")}},
      {"tcIdentificacaoPrestador", {T("Cnpj"), T("InscricaoMunicipal")}},
      {"tcIdentificacaoRps", {N("Numero"), T("Serie"), N("Tipo", true)}},
      {"tcMensagemRetorno", {T("Codigo"), T("Mensagem"), T("Correcao")}},
      {"tcCompNfse",
       {O("Nfse", "tcNfse"), O("NfseCancelamento", "tcCancelamentoNfse"), O("NfseSubstituicao", "tcSubstituicaoNfse")}},
      {"tcNfse", {O("InfNfse", "tcInfNfse"), R("Signature")}},
      {"tcInfNfse",
       {A("id"),
        N("Numero"),
        T("CodigoVerificacao"),
        TR("DataEmissao"),
        O("IdentificacaoRps", "tcIdentificacaoRps"),
        T("DataEmissaoRps"),
        N("NaturezaOperacao", true),
        N("RegimeEspecialTributacao"),
        N("OptanteSimplesNacional", true),
        N("IncentivadorCultural", true),
        TR("Competencia"),
        N("NfseSubstituida"),
        T("OutrasInformacoes"),
        O("Servico", "tcDadosServico"),
        N("ValorCredito"),
        O("PrestadorServico", "tcDadosPrestador"),
        O("TomadorServico", "tcDadosTomador"),
        O("IntermediarioServico", "tcIdentificacaoIntermediarioServico"),
        O("OrgaoGerador", "tcIdentificacaoOrgaoGerador"),
        O("ContrucaoCivil", "tcDadosConstrucaoCivil")}},
      {"tcDadosServico",
       {O("Valores", "tcValores"),
        T("ItemListaServico"),
        N("CodigoCnae"),
        T("CodigoTributacaoMunicipio"),
        T("Discriminacao"),
        N("CodigoMunicipio", true),
        {.nome = "ItensServico", .tipo = K::Objeto, .classe = "tcItemServico", .repete = true}}},
      {"tcItemServico", {T("Descricao"), N("Quantidade", true), N("ValorUnitario", true)}},
      {"tcValores",
       {N("ValorServicos", true), N("ValorDeducoes"), N("ValorPis"), N("ValorCofins"), N("ValorInss"), N("ValorIr"),
        N("ValorCsll"), N("IssRetido", true), N("ValorIss"), N("ValorIssRetido"), N("OutrasRetencoes"),
        N("BaseCalculo"), N("Aliquota"), N("ValorLiquidoNfse"), N("DescontoIncondicionado"),
        N("DescontoCondicionado")}},
      {"tcIdentificacaoTomador", {O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal")}},
      {"tcCpfCnpj", {T("Cnpj"), T("Cpf")}},
      {"tcDadosTomador",
       {O("IdentificacaoTomador", "tcIdentificacaoTomador"), T("RazaoSocial"), O("Endereco", "tcEndereco"),
        O("Contato", "tcContato")}},
      {"tcEndereco",
       {T("Endereco"), T("Numero"), T("Complemento"), T("Bairro"), N("CodigoMunicipio"), T("Uf"), N("Cep")}},
      {"tcContato", {T("Telefone"), T("Email")}},
      {"tcIdentificacaoIntermediarioServico", {T("RazaoSocial"), O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal")}},
      {"tcDadosConstrucaoCivil", {T("CodigoObra"), T("Art")}},
      {"tcDadosPrestador",
       {O("IdentificacaoPrestador", "tcIdentificacaoPrestador"), T("RazaoSocial"), T("NomeFantasia"),
        O("Endereco", "tcEndereco"), O("Contato", "tcContato")}},
      {"tcIdentificacaoOrgaoGerador", {N("CodigoMunicipio", true), T("Uf")}},
      {"tcIdentificacaoNfse", {N("Numero"), T("Cnpj"), T("InscricaoMunicipal"), N("CodigoMunicipio", true)}},
      {"tcInfPedidoCancelamento", {A("id"), O("IdentificacaoNfse", "tcIdentificacaoNfse"), T("CodigoCancelamento")}},
      {"tcPedidoCancelamento", {O("InfPedidoCancelamento", "tcInfPedidoCancelamento"), R("Signature")}},
      {"tcConfirmacaoCancelamento", {A("id"), O("Pedido", "tcPedidoCancelamento"), TR("DataHoraCancelamento")}},
      {"tcCancelamentoNfse", {O("Confirmacao", "tcConfirmacaoCancelamento"), R("Signature")}},
      {"tcInfSubstituicaoNfse", {A("id"), N("NfseSubstituidora")}},
      {"tcSubstituicaoNfse", {O("SubstituicaoNfse", "tcInfSubstituicaoNfse"), R("Signature")}},
  };
  return t;
}

// Version 2's classes: registered for its service, called by nobody yet. The
// three lists of NFS-e share the element "ListaNfse".
const TabelaClassesSoap& ClassesSimplIssVersao2() {
  static const TabelaClassesSoap t{
      {"EnviarLoteRpsEnvio", {O("LoteRps", "tcLoteRps"), R("Signature")}},
      {"GerarNfseEnvio", {O("Rps", "tcDeclaracaoPrestacaoServico")}},
      {"CancelarNfseEnvio", {O("Pedido", "tcPedidoCancelamento")}},
      {"CancelarNfseRespostaa",
       {L("ListaMensagemRetorno", "tcMensagemRetorno", "MensagemRetorno"), O("RetCancelamento", "tcRetCancelamento"),
        O("Cancelamento", "tcCancelamentoNfse")}},
      {"ConsultarLoteRpsEnvio", {O("Prestador", "tcIdentificacaoPrestador"), T("Protocolo"), R("Signature")}},
      {"ConsultarLoteRpsResposta",
       {N("Situacao", true), L("ListaMensagemRetorno", "tcMensagemRetorno", "MensagemRetorno"),
        L("ListaMensagemRetornoLote", "tcMensagemRetornoLote", "MensagemRetorno"), O("ListaNfse", "ListaNfse2")}},
      {"GerarNfseResposta",
       {L("ListaMensagemRetorno", "tcMensagemRetorno", "MensagemRetorno"), O("ListaNfse", "ListaNfse3")}},
      {"ListaNfse",
       {{.nome = "CompNfse", .tipo = K::Objeto, .classe = "tcCompNfse", .repete = true}, N("ProximaPagina")}},
      {"ListaNfse2",
       {{.nome = "CompNfse", .tipo = K::Objeto, .classe = "tcCompNfse", .repete = true}, N("ProximaPagina")}},
      {"ListaNfse3",
       {O("CompNfse", "tcCompNfse"), L("ListaMensagemAlertaRetorno", "tcMensagemRetorno", "MensagemRetorno")}},
      {"ListaNfse4",
       {{.nome = "CompNfse", .tipo = K::Objeto, .classe = "tcCompNfse", .repete = true},
        L("ListaMensagemAlertaRetorno", "tcMensagemRetorno", "MensagemRetorno")}},
      {"tcLoteRps",
       {A("Id"), A("versao"), N("NumeroLote"), O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal"),
        N("QuantidadeRps", true), L("ListaRps", "tcDeclaracaoPrestacaoServico", "Rps")}},
      {"tcDeclaracaoPrestacaoServico",
       {O("InfDeclaracaoPrestacaoServico", "tcInfDeclaracaoPrestacaoServico"), R("Signature")}},
      {"tcInfDeclaracaoPrestacaoServico",
       {A("Id"), O("Rps", "tcInfRps"), TR("Competencia"), O("Servico", "tcDadosServico"),
        O("Prestador", "tcIdentificacaoPrestador"), O("Tomador", "tcDadosTomador"),
        O("Intermediario", "tcDadosIntermediario"), O("ConstrucaoCivil", "tcDadosConstrucaoCivil"),
        N("RegimeEspecialTributacao"), N("OptanteSimplesNacional", true), N("IncentivoFiscal", true)}},
      {"tcInfRps",
       {A("Id"), O("IdentificacaoRps", "tcIdentificacaoRps"), TR("DataEmissao"), N("Status", true),
        O("RpsSubstituido", "tcIdentificacaoRps")}},
      {"tcIdentificacaoRps", {N("Numero"), T("Serie"), N("Tipo", true)}},
      {"tcDadosServico",
       {O("Valores", "tcValoresDeclaracaoServico"), N("IssRetido", true), N("ResponsavelRetencao"),
        T("ItemListaServico"), N("CodigoCnae"), T("CodigoTributacaoMunicipio"), T("CodigoNbs"), T("Discriminacao"),
        N("CodigoMunicipio"), N("CodigoPais"), N("ExigibilidadeISS", true), N("MunicipioIncidencia"),
        T("NumeroProcesso")}},
      {"tcValoresDeclaracaoServico",
       {N("ValorServicos", true), N("ValorDeducoes"), N("ValorPis"), N("ValorCofins"), N("ValorInss"), N("ValorIr"),
        N("ValorCsll"), N("OutrasRetencoes"), N("ValTotTributos"), N("ValorIss"), N("Aliquota"),
        N("DescontoIncondicionado"), N("DescontoCondicionado")}},
      {"tcValoresNfse", {N("BaseCalculo"), N("Aliquota"), N("ValorIss"), N("ValorLiquidoNfse", true)}},
      {"tcIdentificacaoPrestador", {O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal")}},
      {"tcIdentificacaoTomador", {O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal")}},
      {"tcIdentificacaoIntermediario", {O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal")}},
      {"tcCpfCnpj", {T("Cnpj"), T("Cpf")}},
      {"tcDadosTomador",
       {O("IdentificacaoTomador", "tcIdentificacaoTomador"), T("NifTomador"), T("RazaoSocial"),
        O("Endereco", "tcEndereco"), O("Contato", "tcContato")}},
      {"tcDadosIntermediario",
       {O("IdentificacaoIntermediario", "tcIdentificacaoIntermediario"), T("RazaoSocial"), N("CodigoMunicipio", true)}},
      {"tcDadosPrestador",
       {O("IdentificacaoPrestador", "tcIdentificacaoPrestador"), T("RazaoSocial"), T("NomeFantasia"),
        O("Endereco", "tcEndereco"), O("Contato", "tcContato")}},
      {"tcEndereco",
       {T("Endereco"), T("Numero"), T("Complemento"), T("Bairro"), N("CodigoMunicipio"), T("Uf"), N("CodigoPais"),
        T("Cep")}},
      {"tcContato", {T("Telefone"), T("Email")}},
      {"tcDadosConstrucaoCivil", {T("CodigoObra"), T("Art")}},
      {"tcIdentificacaoOrgaoGerador", {N("CodigoMunicipio", true), T("Uf")}},
      {"tcIdentificacaoNfse",
       {N("Numero"), O("CpfCnpj", "tcCpfCnpj"), T("InscricaoMunicipal"), N("CodigoMunicipio", true)}},
      {"tcInfPedidoCancelamento", {A("Id"), O("IdentificacaoNfse", "tcIdentificacaoNfse"), T("CodigoCancelamento")}},
      {"tcPedidoCancelamento", {O("InfPedidoCancelamento", "tcInfPedidoCancelamento"), R("Signature")}},
      {"tcConfirmacaoCancelamento", {A("Id"), O("Pedido", "tcPedidoCancelamento"), TR("DataHoraCancelamento")}},
      {"tcCancelamentoNfse", {A("versao"), O("Confirmacao", "tcConfirmacaoCancelamento"), R("Signature")}},
      {"tcRetCancelamento", {O("NfseCancelamento", "tcCancelamentoNfse")}},
      {"tcInfSubstituicaoNfse", {A("Id"), N("NfseSubstituidora")}},
      {"tcSubstituicaoNfse", {A("versao"), O("SubstituicaoNfse", "tcInfSubstituicaoNfse"), R("Signature")}},
      {"tcInfNfse",
       {A("Id"), N("Numero"), T("CodigoVerificacao"), TR("DataEmissao"), N("NfseSubstituida"), T("OutrasInformacoes"),
        O("ValoresNfse", "tcValoresNfse"), N("ValorCredito"), O("Prestador", "tcDadosPrestador"),
        O("OrgaoGerador", "tcIdentificacaoOrgaoGerador"),
        O("DeclaracaoPrestacaoServico", "tcDeclaracaoPrestacaoServico"), O("IdentificacaoRps", "tcIdentificacaoRps")}},
      {"tcNfse", {A("versao"), O("InfNfse", "tcInfNfse"), R("Signature")}},
      {"tcCompNfse",
       {O("Nfse", "tcNfse"), O("NfseCancelamento", "tcCancelamentoNfse"), O("NfseSubstituicao", "tcSubstituicaoNfse")}},
      {"tcMensagemRetorno", {T("Codigo"), T("Mensagem"), T("Correcao")}},
      {"tcMensagemRetornoLote", {O("IdentificacaoRps", "tcIdentificacaoRps"), T("Codigo"), T("Mensagem")}},
  };
  return t;
}

TnObjetoSoap& TnObjetoSoap::Definir(const QString& campo, const QString& valor) {
  FValores[campo] = valor;
  return *this;
}

TnObjetoSoap& TnObjetoSoap::Novo(const QString& campo, const QString& classe) {
  return FObjetos[campo].emplace_back(classe);
}

bool TnObjetoSoap::Presente(const QString& campo) const { return FValores.count(campo) || FObjetos.count(campo); }

QString TnObjetoSoap::Valor(const QString& campo) const {
  const auto i = FValores.find(campo);
  return i == FValores.end() ? QString() : i->second;
}

const TnObjetoSoap* TnObjetoSoap::Objeto(const QString& campo) const {
  const auto i = FObjetos.find(campo);
  return i == FObjetos.end() || i->second.empty() ? nullptr : &i->second.front();
}

QList<const TnObjetoSoap*> TnObjetoSoap::Objetos(const QString& campo) const {
  QList<const TnObjetoSoap*> r;
  if (const auto i = FObjetos.find(campo); i != FObjetos.end())
    for (const TnObjetoSoap& o : i->second) r.append(&o);
  return r;
}

namespace {

QString Elemento(const QString& prefixo, const QString& nome, const QString& atributos, const QString& conteudo) {
  const QString n = prefixo.isEmpty() ? nome : prefixo + u':' + nome;
  return QStringLiteral("<%1%2>%3</%1>").arg(n, atributos, conteudo);
}

QString Atributos(const ClasseSoapDef& c, const TnObjetoSoap& o) {
  QString r;
  for (const CampoSoapDef& f : c.campos)
    if (f.tipo == K::Atributo && o.Presente(QLatin1String(f.nome)))
      r +=
          QStringLiteral(" %1=\"%2\"").arg(QLatin1String(f.nome), zuli::nfse::kit::Esc(o.Valor(QLatin1String(f.nome))));
  return r;
}

}  // namespace

QString SerializarSoap(const TabelaClassesSoap& tabela, const TnObjetoSoap& o, const QString& prefixo) {
  const ClasseSoapDef* c = Classe(tabela, o.classe());
  if (!c) throw Error(Vdconsts::text("ZuliSSimplIssClasse", o.classe()));
  QString r;
  for (const CampoSoapDef& f : c->campos) {
    const QString nome = QLatin1String(f.nome);
    switch (f.tipo) {
      case K::Atributo:
        break;
      case K::Texto:
      case K::Numero:
        if (o.Presente(nome))
          r += Elemento(prefixo, nome, {}, zuli::nfse::kit::Esc(o.Valor(nome)));
        else if (f.obrigatorio)
          r += Elemento(prefixo, nome, {}, f.tipo == K::Numero ? QStringLiteral("0") : QString());
        break;
      case K::Objeto:
        for (const TnObjetoSoap* filho : o.Objetos(nome)) {
          const ClasseSoapDef* cf = Classe(tabela, filho->classe());
          r +=
              Elemento(prefixo, nome, cf ? Atributos(*cf, *filho) : QString(), SerializarSoap(tabela, *filho, prefixo));
        }
        break;
      case K::Lista:
        if (o.Presente(nome)) {
          QString itens;
          for (const TnObjetoSoap* filho : o.Objetos(nome)) {
            const ClasseSoapDef* cf = Classe(tabela, filho->classe());
            itens += Elemento(prefixo, QLatin1String(f.item), cf ? Atributos(*cf, *filho) : QString(),
                              SerializarSoap(tabela, *filho, prefixo));
          }
          r += Elemento(prefixo, nome, {}, itens);
        }
        break;
      case K::XmlBruto:
        if (o.Presente(nome)) r += o.Valor(nome);  // kept as the signer wrote it
        break;
    }
  }
  return r;
}

TnObjetoSoap LerObjetoSoap(const TabelaClassesSoap& tabela, const XmlNode& no, const QString& classe) {
  const ClasseSoapDef* c = Classe(tabela, classe);
  if (!c) throw Error(Vdconsts::text("ZuliSSimplIssClasse", classe));
  TnObjetoSoap o(classe);
  for (const CampoSoapDef& f : c->campos)
    if (f.tipo == K::Atributo) {
      const QString v = TnXmlUtils::GetText(no, QStringLiteral("@") + QLatin1String(f.nome));
      if (!v.isEmpty()) o.Definir(QLatin1String(f.nome), v);
    }
  for (const XmlNode& filho : no.ChildElements()) {
    const QString nome = filho.LocalName();
    for (const CampoSoapDef& f : c->campos) {
      if (nome != QLatin1String(f.nome)) continue;
      switch (f.tipo) {
        case K::Texto:
        case K::Numero:
          o.Definir(nome, filho.Text());
          break;
        case K::Objeto:
          o.Novo(nome, QLatin1String(f.classe)) = LerObjetoSoap(tabela, filho, QLatin1String(f.classe));
          break;
        case K::Lista:
          o.Definir(nome, QString());  // present, also when empty
          for (const XmlNode& item : filho.ChildElements())
            if (item.LocalName() == QLatin1String(f.item))
              o.Novo(nome, QLatin1String(f.classe)) = LerObjetoSoap(tabela, item, QLatin1String(f.classe));
          break;
        case K::XmlBruto:
          o.Definir(nome, o.Valor(nome) + filho.XML());
          break;
        case K::Atributo:
          break;
      }
      break;
    }
  }
  return o;
}

// ---- the call objects ---------------------------------------------------------

TWsdlServicoSimplISS::TWsdlServicoSimplISS(QString url, QString descricao, QString pastaLog, QString login,
                                           QString senha, const char* chave)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), false),
      FLogin(std::move(login)),
      FSenha(std::move(senha)),
      FChave(chave) {
  ExchangeLog::RegistrarSegredo(FSenha);
}

QString TWsdlServicoSimplISS::MontarEnvelope(const QString& operacao, const TnObjetoSoap& pedido) const {
  return zuli::nfse::kit::EnvelopeSoap(
      {.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
       .ns = {{QStringLiteral("sis"), NsSimplIssServico()},
              {QStringLiteral("nfse"), NsSimplIssDados()},
              {QStringLiteral("sis1"), NsSimplIssCredenciais()}}},
      QStringLiteral("<sis:%1><sis:%2>%3</sis:%2><sis:pParam><sis1:P1>%4</sis1:P1><sis1:P2>%5</sis1:P2></sis:pParam>"
                     "</sis:%1>")
          .arg(operacao, pedido.classe(), SerializarSoap(ClassesSimplIss(), pedido, QStringLiteral("nfse")),
               zuli::nfse::kit::Esc(FLogin), zuli::nfse::kit::Esc(FSenha)));
}

TnObjetoSoap TWsdlServicoSimplISS::ChamarOperacao(const QString& operacao, const TnObjetoSoap& pedido,
                                                  const QString& classeResposta) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FChave));
  const QString acao = NsSimplIssServico() + QStringLiteral("/INfseService/") + operacao;
  const QString resposta = Postar(PedidoSoap(endpoint, MontarEnvelope(operacao, pedido), acao, SoapVersion::Soap11));
  FTextoResposta = resposta;
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  const QString log = PegarNomeArqLogResponse();
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    GravarArquivoResponse(resposta);
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", log));
  }
  const QString resultado = operacao + QStringLiteral("Result");
  const XmlNode no = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), resultado);
  if (no.isNull()) {
    GravarArquivoResponse(resposta);
    throw Error(Vdconsts::text("ZuliSPortaSemResultado", resultado, log));
  }
  return LerObjetoSoap(ClassesSimplIss(), no, classeResposta);
}

TWsdlServicoSimplISSEnviar::TWsdlServicoSimplISSEnviar(QString url, QString descricao, QString pastaLog, QString login,
                                                       QString senha)
    : TWsdlServicoSimplISSEnviar(std::move(url), std::move(descricao), std::move(pastaLog), std::move(login),
                                 std::move(senha), "URLEnvio", QStringLiteral("RecepcionarLoteRps")) {}

TWsdlServicoSimplISSEnviar::TWsdlServicoSimplISSEnviar(QString url, QString descricao, QString pastaLog, QString login,
                                                       QString senha, const char* chave, QString operacao)
    : TWsdlServicoSimplISS(std::move(url), std::move(descricao), std::move(pastaLog), std::move(login),
                           std::move(senha), chave),
      FOperacao(std::move(operacao)) {}

TWsdlServicoSimplISSConsultarRps::TWsdlServicoSimplISSConsultarRps(QString url, QString descricao, QString pastaLog,
                                                                   QString login, QString senha)
    : TWsdlServicoSimplISSEnviar(std::move(url), std::move(descricao), std::move(pastaLog), std::move(login),
                                 std::move(senha), "URLConsulta", QStringLiteral("ConsultarNfsePorRps")) {}

QString TWsdlServicoSimplISSEnviar::MontarEnvelopeEnvio(const QString& xml) const {
  return zuli::nfse::kit::EnvelopeSoap(
      {.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"),
       .ns = {{QStringLiteral("sis"), NsSimplIssServico()},
              {QStringLiteral("nfse"), NsSimplIssDados()},
              {QStringLiteral("xd"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")},
              {QStringLiteral("sis1"), NsSimplIssCredenciais()}},
       .cabecalho = QString()},
      QStringLiteral("<sis:%1 xmlns=\"%2\">%3<sis:pParam><sis1:P1>%4</sis1:P1><sis1:P2>%5</sis1:P2>"
                     "</sis:pParam></sis:%1>")
          .arg(FOperacao, NsSimplIssDados(), xml, zuli::nfse::kit::Esc(FLogin), zuli::nfse::kit::Esc(FSenha)));
}

QString TWsdlServicoSimplISSEnviar::Chamar(const QString& xml) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FChave));
  const QString resposta = TnUtilNFSE::EnviarMensagemSoap2(
      MontarEnvelopeEnvio(xml), endpoint, NsSimplIssServico() + QStringLiteral("/INfseService/") + FOperacao, FPastaLog,
      FOperacao);
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", PegarNomeArqLogResponse()));
  }
  XmlNode no = doc.DocumentElement();
  for (int nivel = 0; nivel < 3; ++nivel) {
    const QList<XmlNode> filhos = no.ChildElements();
    if (filhos.isEmpty())
      throw Error(
          Vdconsts::text("ZuliSPortaSemResultado", FOperacao + QStringLiteral("Result"), PegarNomeArqLogResponse()));
    no = filhos.first();
  }
  return no.XML();
}

TWsdlServicoSimplISSConsultar::TWsdlServicoSimplISSConsultar(QString url, QString descricao, QString pastaLog,
                                                             QString login, QString senha)
    : TWsdlServicoSimplISS(std::move(url), std::move(descricao), std::move(pastaLog), std::move(login),
                           std::move(senha), "URLConsulta") {}

QString TWsdlServicoSimplISSConsultar::Chamar(const QString&) {
  TnObjetoSoap pedido(QStringLiteral("ConsultarLoteRpsEnvio"));
  pedido.Novo(QStringLiteral("Prestador"), QStringLiteral("tcIdentificacaoPrestador"))
      .Definir(QStringLiteral("Cnpj"), FLogin)
      .Definir(QStringLiteral("InscricaoMunicipal"), FInscricaoMunicipal);
  pedido.Definir(QStringLiteral("Protocolo"), FProtocolo);
  FRespostaConsultarLoteRps =
      ChamarOperacao(QStringLiteral("ConsultarLoteRps"), pedido, QStringLiteral("ConsultarLoteRpsResposta"));
  return QString();
}

TnObjetoSoap TWsdlServicoSimplISSConsultar::ChamarConsultarLoteRps(const QString& protocolo,
                                                                   const QString& inscricaoMunicipal) {
  FProtocolo = protocolo;
  FInscricaoMunicipal = inscricaoMunicipal;
  Chamar(QString());
  return FRespostaConsultarLoteRps;
}

TWsdlServicoSimplISSCancelar::TWsdlServicoSimplISSCancelar(QString url, QString descricao, QString pastaLog,
                                                           QString login, QString senha)
    : TWsdlServicoSimplISS(std::move(url), std::move(descricao), std::move(pastaLog), std::move(login),
                           std::move(senha), "URLCancelamento") {}

TnObjetoSoap TWsdlServicoSimplISSCancelar::MontarPedido() const {
  TnObjetoSoap pedido(QStringLiteral("CancelarNfseEnvio"));
  TnObjetoSoap& inf = pedido.Novo(QStringLiteral("Pedido"), QStringLiteral("tcPedidoCancelamento"))
                          .Novo(QStringLiteral("InfPedidoCancelamento"), QStringLiteral("tcInfPedidoCancelamento"));
  inf.Novo(QStringLiteral("IdentificacaoNfse"), QStringLiteral("tcIdentificacaoNfse"))
      .Definir(QStringLiteral("Numero"), FNumeroNFse)
      .Definir(QStringLiteral("Cnpj"), FLogin)
      .Definir(QStringLiteral("InscricaoMunicipal"), FInscricaoMunicipal)
      .Definir(QStringLiteral("CodigoMunicipio"), QString::number(FCodigRaisMunic));
  inf.Definir(QStringLiteral("CodigoCancelamento"), QStringLiteral("1"));
  return pedido;
}

QString TWsdlServicoSimplISSCancelar::Chamar(const QString&) {
  FRespostaCancelarNFse =
      ChamarOperacao(QStringLiteral("CancelarNfse"), MontarPedido(), QStringLiteral("CancelarNfseResposta"));
  return FTextoResposta;
}

TnObjetoSoap TWsdlServicoSimplISSCancelar::Cancelar(const QString& numeroNfse, const QString& inscricaoMunicipal,
                                                    int codigoRais) {
  FNumeroNFse = numeroNfse;
  FInscricaoMunicipal = inscricaoMunicipal;
  FCodigRaisMunic = codigoRais;
  if (FDescricao.isEmpty()) {
    Chamar(QString());
  } else {
    // The request document alone is logged: the credentials travel only in the envelope.
    const TnObjetoSoap pedido = MontarPedido();
    ChamarAndLog(QStringLiteral("<%1 xmlns=\"%2\">%3</%1>")
                     .arg(pedido.classe(), NsSimplIssDados(), SerializarSoap(ClassesSimplIss(), pedido, QString())));
  }
  return FRespostaCancelarNFse;
}

zuli::cancelamento::TnRespostaCancelarSimplIss TWsdlServicoSimplISSCancelar::ChamarCancelarNfse(
    const QString& numeroNfse, const QString& inscricaoMunicipal, int codigoRais) {
  const TnObjetoSoap r = Cancelar(numeroNfse, inscricaoMunicipal, codigoRais);
  zuli::cancelamento::TnRespostaCancelarSimplIss resposta;
  for (const TnObjetoSoap* m : r.Objetos(QStringLiteral("ListaMensagemRetorno")))
    resposta.mensagens.append({m->Valor(QStringLiteral("Codigo")), m->Valor(QStringLiteral("Mensagem")),
                               m->Valor(QStringLiteral("Correcao"))});
  const TnObjetoSoap* canc = r.Objeto(QStringLiteral("Cancelamento"));
  const TnObjetoSoap* conf = canc ? canc->Objeto(QStringLiteral("Confirmacao")) : nullptr;
  if (conf)
    resposta.dataHoraCancelamento =
        TnUtilNFSE::DateTimeXMLToDateTime(conf->Valor(QStringLiteral("DataHoraCancelamento")));
  // An answer with neither a confirmation nor a reason has cancelled nothing.
  if (!conf && resposta.mensagens.isEmpty())
    resposta.mensagens.append({QString(), Vdconsts::text("ZuliSSimplIssSemConfirmacao"), QString()});
  return resposta;
}

namespace {

template <class C>
std::unique_ptr<TWsdlServicoSimplISS> Criar(const QString& url, const QString& descricao, const QString& pastaLog,
                                            const QString& login, const QString& senha) {
  return std::make_unique<C>(url, descricao, pastaLog, login, senha);
}

const ObjetoNfseRegistrar enviar(QStringLiteral("TWsdlServicoSimplISSEnviar"),
                                 FabricaSimplIssServico(Criar<TWsdlServicoSimplISSEnviar>));
const ObjetoNfseRegistrar consultar(QStringLiteral("TWsdlServicoSimplISSConsultar"),
                                    FabricaSimplIssServico(Criar<TWsdlServicoSimplISSConsultar>));
const ObjetoNfseRegistrar consultarRps(QStringLiteral("TWsdlServicoSimplISSConsultarRps"),
                                       FabricaSimplIssServico(Criar<TWsdlServicoSimplISSConsultarRps>));
const ObjetoNfseRegistrar cancelar(QLatin1String(zuli::cancelamento::NomeClienteSimplIss),
                                   zuli::cancelamento::FabricaSimplIss([](const QString& url, const QString& pastaLog,
                                                                          const QString& login, const QString& senha) {
                                     return std::unique_ptr<zuli::cancelamento::TnClienteSimplIssCancelar>(
                                         std::make_unique<TWsdlServicoSimplISSCancelar>(url, QString(), pastaLog, login,
                                                                                        senha));
                                   }));

}  // namespace

}  // namespace zuli::nfse::soap
