#include "ZuliGerarArqRPSProprio.h"

#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/nfse_sistema.h>
#include <platform/progress.h>
#include <platform/text.h>

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::rps {

Decimal AliquotaDaNota(ContextoRps& ctx, const Decimal& aliquotaExcecao) {
  Dataset* itens = ctx.curSERVICONOTAITEM.get();
  itens->first();
  Decimal aliquota = Campo(itens, ctx.ixALIQISS, "ixALIQISS").asDecimal();
  if (aliquota <= Decimal()) aliquota = Campo(itens, ctx.ixALIQISSRETIDO, "ixALIQISSRETIDO").asDecimal();
  if (aliquota <= Decimal()) aliquota = aliquotaExcecao;
  if (aliquota <= Decimal()) aliquota = ctx.FAliquotaISSPadrao;
  return aliquota;
}

QString ProcurarCodigoMunicipal(ContextoRps& ctx, QString& servicoSemCodigo, Decimal& aliquotaExcecao) {
  Dataset& itens = *ctx.curSERVICONOTAITEM;
  const int ixCodigo = Campo(&itens, ctx.ixCODIGOMUNICIPAL, "ixCODIGOMUNICIPAL").index();
  const int ixServico = Campo(&itens, ctx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").index();
  for (itens.first(); !itens.eof(); itens.next()) {
    const QString c = itens.field(ixCodigo).asString().trimmed();
    if (!c.isEmpty()) return c;
  }
  QString codigo;
  PegarCamposExcecaoIss(
      ctx, ctx.FParCodigoEscrit,
      static_cast<int>(Campo(ctx.curCFGESCRITORIO.get(), ctx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger()), codigo,
      aliquotaExcecao);
  if (!codigo.trimmed().isEmpty()) return codigo.trimmed();
  for (itens.first(); !itens.eof(); itens.next()) {
    servicoSemCodigo = itens.field(ixServico).asString();
    const QVariant v = nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "CODIGOMUNICIPAL", "CODIGOSERVICOESCRIT = ?",
                                                       {itens.field(ixServico).asInteger()});
    if (!v.isNull() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
  }
  return {};
}

}  // namespace zuli::rps

void TZuliGerarArqRPSProprio::IniciarExecucao() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  if (FCtx.FSistemaNFSe == SistemaNFSe::Nenhum) FCtx.FSistemaNFSe = PegarSistemaNFSeEscritorio(FCtx.FParCodigoEscrit);
}

bool TZuliGerarArqRPSProprio::CarregarNotasEConfiguracao() {
  CarregarDadosRps();
  CarregarCfgEscritorio();
  if (!FCtx.curCFGESCRITORIO->isEmpty()) return true;
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
  LiberarFontes();
  return false;
}

void TZuliGerarArqRPSProprio::ExecutarLote(const std::function<bool(TnFraProgresso&)>& gerar,
                                           const std::function<void()>& enviar) {
  IniciarExecucao();
  TnFraProgresso& progresso = ProgressoDoForm();
  bool gerado = false;
  try {
    if (!CarregarNotasEConfiguracao()) return;
    LerAjustesItens();
    FCtx.FOcorreramErros = false;
    progresso.ConfigurarProgressoTotal(*FCtx.curCFGESCRITORIO, QStringLiteral("Gerando XML"));
    progresso.MostrarSimples(FForm);
    gerado = gerar(progresso);
    progresso.Ocultar();
  } catch (...) {
    progresso.Ocultar();
    LiberarFontes();
    throw;
  }
  LiberarFontes();
  if (gerado) enviar();
}

void TZuliGerarArqRPSProprio::LerAjustesItens() {
  FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
  FSomarDescontos = rps::PegarSomarDescontosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FAliquotaISSPadrao = rps::PegarAliquotaIssPadraoEscrit(FCtx.FParCodigoEscrit);
}

void TZuliGerarArqRPSProprio::PercorrerNotas(TnFraProgresso& progresso, const PassoNota& semItens,
                                             const PassoNota& incluir) {
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoTotal();
    const QString serie = rps::Campo(&notas, FCtx.ixSERIENS, "ixSERIENS").asString();
    const qint64 numero = rps::Campo(&notas, FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
    CarregarItensNota(FCtx.FParCodigoEscrit, serie, numero);
    const bool complemento = FCtx.curSERVICONOTACOMPLEM &&
                             FCtx.curSERVICONOTACOMPLEM->Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0);
    if (FCtx.curSERVICONOTAITEM->isEmpty())
      semItens(serie, numero, complemento);
    else
      incluir(serie, numero, complemento);
  }
}

void TZuliGerarArqRPSProprio::ChecarTomador() {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto problema = [&](const QString& t) { RelatarProblemaGeracaoRPS(t, true); };
  const qint64 cliente = campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger();
  const QString docGuardado = campo(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
  const QString doc = Nutil::LimparStrToAlphaNumeric(docGuardado);
  if (!Nutil::ValidarInscrFederal(0, doc) && !Nutil::ValidarInscrFederal(1, doc))
    problema(Vdconsts::text("ZuliSRpsGinfesCpfCnpj", cliente, docGuardado));
  const Field& razao = campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
  if (razao.isNull()) problema(Vdconsts::text("ZuliSRpsGinfesRazao", cliente, razao.asString()));
  const QString cep = campo(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString();
  if (Nutil::LimparStrToAlphaNumeric(cep).length() != 8) problema(Vdconsts::text("ZuliSRpsGinfesCep", cliente, cep));
  const QString lograd = campo(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString();
  if (lograd.trimmed().isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesLogradouro", cliente, lograd));
  const Field& numero = campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  if (numero.isNull()) problema(Vdconsts::text("ZuliSRpsNcNumero", cliente, numero.asString()));
  const QString bairro = campo(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString();
  if (bairro.trimmed().isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesBairro", cliente, bairro));
}

TZuliGerarArqRPSProprio::SomasItens TZuliGerarArqRPSProprio::SomarItens(bool deduzirRessarcimentos,
                                                                        bool somarDescontos) {
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const int ixTipo = rps::Campo(&itens, FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").index();
  const int ixTotal = rps::Campo(&itens, FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").index();
  SomasItens somas;
  for (itens.first(); !itens.eof(); itens.next()) {
    const qint64 tipo = itens.field(ixTipo).asInteger();
    const Decimal v = itens.field(ixTotal).asDecimal();
    if (tipo == -1 || (tipo == -2 && !somarDescontos)) somas.deducao += v;
    if (tipo == 2 && deduzirRessarcimentos) somas.ressarcimentos += v;
    if (tipo == -2 && somarDescontos) somas.descontos += v;
  }
  return somas;
}

void TZuliGerarArqRPSProprio::PercorrerItensDeduzidos(Decimal deducao, bool deduzirRessarcimentos,
                                                      const std::function<void(const Decimal&)>& linha) {
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const int ixTipo = rps::Campo(&itens, FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").index();
  const int ixTotal = rps::Campo(&itens, FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").index();
  for (itens.first(); !itens.eof(); itens.next()) {
    const qint64 tipo = itens.field(ixTipo).asInteger();
    if (!(tipo == 1 || (tipo == 2 && !deduzirRessarcimentos))) continue;
    const Decimal v = itens.field(ixTotal).asDecimal();
    if (deducao > Decimal() && v <= deducao) {
      deducao -= v;
      continue;
    }
    const Decimal resto = v - deducao;
    deducao = Decimal();
    linha(resto);
  }
}

void TZuliGerarArqRPSProprio::AdicionarElementos(XmlNode pai, std::initializer_list<Elemento> elementos) {
  for (const auto& [nome, valor] : elementos) pai.AddChild(QLatin1String(nome), valor);
}

void TZuliGerarArqRPSProprio::EscreverLinhas(XmlNode pai, const QString& prefixo, std::initializer_list<Linha> linhas) {
  for (const Linha& l : linhas) {
    if (l.valor.trimmed().isEmpty()) continue;
    const QStringList nomes = QString::fromLatin1(l.caminho).split(u'/');
    XmlNode no = pai;
    for (qsizetype i = 0; i + 1 < nomes.size(); ++i) {
      const QList<XmlNode> filhos = no.ChildElements();
      no = !filhos.isEmpty() && filhos.last().NodeName() == prefixo + nomes[i] ? filhos.last()
                                                                               : no.AddChild(prefixo + nomes[i]);
    }
    no.AddChild(prefixo + nomes.last(), l.valor);
  }
}

Decimal TZuliGerarArqRPSProprio::ValorDaNota(const SomasItens& somas) {
  return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() + somas.descontos -
         somas.ressarcimentos;
}

void TZuliGerarArqRPSProprio::PercorrerLinhas(const Decimal& valor, const SomasItens& somas,
                                              const std::function<void(const QString&)>& padrao,
                                              const LinhaItem& item) {
  const QString texto = FCtx.FCfgEscritorio.DescrPadraoServicos;
  if (!texto.trimmed().isEmpty() && valor > somas.deducao) {
    padrao(texto);
    return;
  }
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const int ixQtde = rps::Campo(&itens, FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").index();
  const int ixServico = rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").index();
  const int ixDescr = rps::Campo(&itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").index();
  const int ixObs = rps::Campo(&itens, FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").index();
  PercorrerItensDeduzidos(somas.deducao, FDeduzirRessarcimentos, [&](const Decimal& x) {
    item(itens.field(ixQtde).asDecimal(),
         itens.field(ixServico).asString() + QStringLiteral(" - ") + itens.field(ixDescr).asString() + u' ' +
             itens.field(ixObs).asString(),
         x);
  });
}

void TZuliGerarArqRPSProprio::GravarArquivosLote(const QList<QPair<QString, QByteArray>>& arquivos) {
  QString falhou;
  try {
    ArquivoSeguro::GravarTodos(arquivos, &falhou);
  } catch (const Error& e) {
    throw Error(Vdconsts::text("ZuliSRpsGinfesNaoGravou", falhou, e.mensagem()));
  }
}

bool TZuliGerarArqRPSProprio::GravarProtocoloELote(const QString& protocolo) {
  try {
    TransactionGuard transacao;
    rps::GravarLoteRPSProtocolo(FCtx, protocolo, FCtx.FParLote);
    rps::GravaLoteBanco(FCtx);
    transacao.commit();
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsProtocoloNaoGravado", protocolo, FCtx.FParLote, e.mensagem()));
    return false;
  }
  return true;
}

bool TZuliGerarArqRPSProprio::ChamarServico(const ChamadaServico& c, QString& erro) {
  if (c.url.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSBetha1UrlVazia");
    return false;
  }
  if (c.mensagem.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSBetha1MensagemVazia");
    return false;
  }
  QString resposta;
  try {
    HttpRequest pedido;
    pedido.metodo = QStringLiteral("POST");
    pedido.url = c.url.trimmed();
    pedido.corpo = c.envelope(c.mensagem).toUtf8();
    pedido.AddHeader("Content-Type", "text/xml; charset=utf-8");
    if (!c.acao.isEmpty()) pedido.AddHeader("SOAPAction", c.acao.toUtf8());
    const LoadedCertificate certificado = TnUtilNFSE::CarregarCertificado(c.certificado);
    pedido.certificadoPkcs12 = certificado.pkcs12;
    pedido.senhaCertificado = certificado.senha;
    // A fault comes with an error status; its body is the answer to read.
    // Any other error status is the service failing, not an answer.
    const HttpResponse r = HttpClient().send(pedido, true);
    resposta = QString::fromUtf8(r.corpo);
    if (r.status >= 400 && !resposta.contains(QStringLiteral("Fault")))
      throw Error(QStringLiteral("HTTP %1").arg(r.status));
  } catch (const std::exception& e) {
    erro = Vdconsts::text("ZuliSBetha1ErroComunicacao", QString::fromUtf8(e.what()));
    return false;
  }
  if (resposta.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSBetha1SemConexao");
    return false;
  }
  return c.resposta(resposta);
}

bool TZuliGerarArqRPSProprio::Acompanhar(const ChamadaServico& c, int tentativas, int pausaMs, QString& erro) {
  bool final = false;
  ChamadaServico vez = c;
  vez.resposta = [&](const QString& r) {
    Clock::current().sleepFor(pausaMs);
    final = c.resposta(r);
    return true;
  };
  for (int t = 0; t < tentativas && !final; ++t)
    if (!ChamarServico(vez, erro)) return false;
  return true;
}

XmlNode TZuliGerarArqRPSProprio::CorpoSoap(const TnXMLDocument& resposta) {
  for (const XmlNode& f : resposta.DocumentElement().ChildElements())
    if (f.LocalName() == QLatin1String("Body")) return f.ChildElements().value(0);
  return {};
}

const Field& TZuliGerarArqRPSProprio::Fonte(const char* cache) const {
  const std::pair<const QList<rps::CacheColuna>*, const Dataset*> fontes[] = {
      {&rps::CachesRps(), FCtx.curCFGESCRITORIO.get()},
      {&rps::CachesItens(), FCtx.curSERVICONOTAITEM.get()},
      {&rps::CachesComplemento(), FCtx.curSERVICONOTACOMPLEM.get()}};
  for (const auto& [lista, dados] : fontes)
    for (const rps::CacheColuna& c : *lista)
      if (qstrcmp(c.cache, cache) == 0) return rps::Campo(dados, FCtx.*c.indice, cache);
  return rps::Campo(nullptr, -1, cache);
}

void TZuliGerarArqRPSProprio::EscreverColunas(XmlNode pai, std::span<const Coluna> colunas) const {
  for (const Coluna& c : colunas) {
    QString valor = c.valor;
    if (c.campo) {
      const Field& f = Fonte(c.campo);
      valor = c.formato ? c.formato(f) : f.asString();
    }
    if (c.opcional && valor.isEmpty()) continue;
    pai.AddChild(QLatin1String(c.elemento), valor);
  }
}

void TZuliGerarArqRPSProprio::AvisarNotaSemItens(const QString& serie, qint64 numero) {
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfSemItens", numero, serie));
  FCtx.FOcorreramErros = true;
}

void TZuliGerarArqRPSProprio::RelatarQuantidadeInvalida() {
  RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfQuantidade", TextoFonte("ixCODIGOSERVICOESCRIT")), true);
}

bool TZuliGerarArqRPSProprio::LoteComErros() {
  if (FCtx.FOcorreramErros) MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
  return FCtx.FOcorreramErros;
}

void TZuliGerarArqRPSProprio::ChecarValorBruto() {
  if (Fonte("ixVALORBRUTO").asDecimal() <= Decimal())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsGinfesValorZero", Fonte("ixNUMERONS").asInteger()), true);
}

void TZuliGerarArqRPSProprio::AvisarErroDoLote(const QString& texto) {
  MsgTree(TnTipoMensagem::ntMsgAviso, texto);
  FCtx.FOcorreramErros = true;
}
