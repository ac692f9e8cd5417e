#include "ZuliDPConsultarLoteRPSBase.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/session.h>

#include <QRegularExpression>

#include "ZuliConsultaCapacidades.h"
#include "ZuliNFSeFactory.h"
#include "ZuliPkMenus.h"
#include "ZuliNfseParametros.h"

using namespace platform;
namespace par = zuli::nfse::parametros;

namespace {

// The NFS-e provider factory: the query process of the office's system.
class FabricaPadrao : public TnFabricaConsultaLote {
 public:
  DMConsulta CriarDPConsulta(int codigoEscrit) override {
    const int sistema = TnUtilNFSE::PegarSistemaNFSeEscritorio(codigoEscrit);
    DMPtr<TnDMPowerParam> dm = zuli::nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(sistema));
    if (!dynamic_cast<TZuliDPConsultarLoteRPS*>(dm.get()))
      throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemConsultaSistema"));
    return DMConsulta(static_cast<TZuliDPConsultarLoteRPS*>(dm.release()));
  }
};

TnFabricaConsultaLote*& FabricaInstalada() {
  static TnFabricaConsultaLote* fabrica = nullptr;
  return fabrica;
}

}  // namespace

TnFabricaConsultaLote* InstalarFabricaConsultaLote(TnFabricaConsultaLote* fabrica) {
  return std::exchange(FabricaInstalada(), fabrica);
}

TnFabricaConsultaLote& FabricaConsultaLote() {
  static FabricaPadrao padrao;
  return FabricaInstalada() ? *FabricaInstalada() : padrao;
}

TZuliDPConsultarLoteRPSBase::TZuliDPConsultarLoteRPSBase() {
  // Each batch's query writes in a transaction of its own.
  FNaoCriarTrans = true;
}

void TZuliDPConsultarLoteRPSBase::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  npqPowerParam.addObserver([this](TnpqParamItem& item) {
    if (item.alias().compare(QLatin1String("pCodigoEscrit"), Qt::CaseInsensitive) != 0) return;
    AjustarParametrosDoSistema();
    FIntegraApiTerceiros = IntegraApiTerceiros(item.GetAsString());
  });
  const int selecionado = gCodigoEscrit();
  if (selecionado > 0 && Param("pCodigoEscrit").isEmpty()) Param("pCodigoEscrit").SetAsInteger(selecionado);
  AjustarParametrosDoSistema();
}

void TZuliDPConsultarLoteRPSBase::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  // Captioned, so that the form does not show the alias.
  params.AddParam(par::Escritorio(0, true));
  // An interval of batches: "7", "7-9", "1;3;5-7".
  params.AddParam(par::NumeroLoteRps(5, K::ntpTexto));
  params.AddParam(par::PastaConsulta(10));
  params.AddParam({.alias = "pNomeArquivoOrigem",
                   .caption = "Arquivo",
                   .kind = K::ntpTexto,
                   .position = 15,
                   .dictionary = "DICARQUIVOABRIR",
                   .required = true,
                   .hint = "O Arquivo que contém o dados da consulta."});
}

void TZuliDPConsultarLoteRPSBase::AjustarParametrosDoSistema() {
  const QString escrit = Param("pCodigoEscrit").GetAsString().trimmed();
  const bool arquivo =
      !escrit.isEmpty() && zuli::consulta::ExigeArquivoOrigem(TnUtilNFSE::PegarSistemaNFSeEscritorio(escrit.toInt()));
  Param("pNomeArquivoOrigem").SetEnabled(arquivo);
  Param("pNomeArquivoOrigem").SetRequired(arquivo);
  Param("pPastaDestino").SetEnabled(!arquivo);
  Param("pPastaDestino").SetRequired(!arquivo);
}

bool TZuliDPConsultarLoteRPSBase::IntegraApiTerceiros(const QString& codigoEscrit) {
  if (codigoEscrit.trimmed().isEmpty()) return false;
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      "MUNICIPIO M JOIN ESTAB ES ON ES.SIGLAESTADO = M.SIGLAESTADO AND ES.CODIGOMUNIC = M.CODIGOMUNIC"
      " JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB",
      "M.INTEGRARNFSEAPITERC", "E.CODIGOESCRIT = ?", {codigoEscrit.trimmed().toInt()});
  return !v.isNull() && v.toInt() != 0;
}

QList<int> TZuliDPConsultarLoteRPSBase::MontarListaLotes(const QString& codigoEscrit, const QString& lotes) {
  QList<int> lista;
  if (codigoEscrit.trimmed().isEmpty() || lotes.trimmed().isEmpty()) return lista;
  const QString condicao =
      Nutilinclusao::FilterInterval(QStringLiteral("NUMEROLOTERPS"), lotes.trimmed(), Nutilinclusao::tiNumeric, true);
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("SELECT NUMEROLOTERPS FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ?%1 ORDER BY NUMEROLOTERPS")
          .arg(condicao),
      {codigoEscrit.trimmed().toInt()});
  while (q.next()) lista << q.value(0).toInt();
  return lista;
}

void TZuliDPConsultarLoteRPSBase::Executar() {
  TnDMPowerParam::Executar();
  const QString lotes = Param("pNumeroLoteRPS").GetAsString();
  const QString escrit = Param("pCodigoEscrit").GetAsString().trimmed();
  if (!escrit.isEmpty() && zuli::consulta::ExigeArquivoOrigem(TnUtilNFSE::PegarSistemaNFSeEscritorio(escrit.toInt()))) {
    // The result file names its own notes: read once, whether or not a protocol of the lot was kept.
    QString lote;
    for (const QChar c : lotes.trimmed()) {
      if (!c.isDigit()) break;
      lote += c;
    }
    ConsultarLote(lote.toInt());
  } else {
    for (const int lote : MontarListaLotes(escrit, lotes)) ConsultarLote(lote);
  }
  // The panel keeps the interval the user typed.
  Param("pNumeroLoteRPS").SetAsString(lotes);
}

void TZuliDPConsultarLoteRPSBase::Relatar(const QString& erro) {
  // Run for another process, the line goes where that process shows its messages.
  (FProcessoUser ? FProcessoUser : this)->MsgTree(TnTipoMensagem::ntMsgErro, erro);
}

struct TZuliDPConsultarLoteRPSBase::SemNfse {
  QString serie;
  QStringList numeros;
  bool lido = false;
};

TZuliDPConsultarLoteRPSBase::SemNfse TZuliDPConsultarLoteRPSBase::RpsSemNfse(int lote) {
  SemNfse r;
  const int escrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  QSqlQuery faixa = nDMConexao().ExecuteQuery(
      "SELECT SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM FROM LOTERPSPROTOCOLO"
      " WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
      {escrit, lote});
  if (!faixa.next() || faixa.value(1).isNull() || faixa.value(2).isNull()) return r;
  r.serie = faixa.value(0).toString().trimmed();
  r.lido = true;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT C.NUMERONS FROM SERVICONOTACOMPLEM C WHERE C.CODIGOESCRIT = ? AND C.SERIENS = ?"
      " AND C.NUMERONS BETWEEN ? AND ? AND COALESCE(TRIM(C.NFSENUMERO), '') = '' ORDER BY C.NUMERONS",
      {escrit, r.serie, faixa.value(1), faixa.value(2)});
  while (q.next()) r.numeros << q.value(0).toString();
  return r;
}

void TZuliDPConsultarLoteRPSBase::RelatarRpsSemNfse(int lote, const SemNfse& antes, std::size_t primeiraMensagem) {
  if (!antes.lido) return;
  const SemNfse depois = RpsSemNfse(lote);
  // Only an answer that issued some of the batch is partial; one that issued
  // none has said why in its own words (refused, still being processed).
  if (depois.numeros.isEmpty() || depois.numeros.size() >= antes.numeros.size()) return;
  TnDMPowerParam* dono = FProcessoUser ? FProcessoUser : this;
  const auto nos = dono->GetMsgTreeLista()->nodes();
  QList<const MessageNode*> doServico;
  for (std::size_t i = primeiraMensagem; i < nos.size(); ++i)
    if (nos[i]->parent && nos[i]->kind != static_cast<int>(TnTipoMensagem::ntMsgErro)) doServico << nos[i];
  MessageNode* no = dono->MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSConsultaRpsSemNfse", lote,
                                                                            static_cast<int>(depois.numeros.size())));
  for (const QString& numero : depois.numeros) {
    MessageNode* item = dono->MsgTree(TnTipoMensagem::ntMsgInformacao,
                                      Vdconsts::text("ZuliSConsultaRpsSemNfseItem", numero, depois.serie), no);
    const QRegularExpression palavra(QStringLiteral("(^|\\D)%1(\\D|$)").arg(numero));
    for (const MessageNode* m : doServico)
      if (m->text.contains(palavra) && !m->text.contains(u'/') && !m->text.contains(u'\\'))
        dono->MsgTree(TnTipoMensagem::ntMsgInformacao, m->text, item);
  }
}

void TZuliDPConsultarLoteRPSBase::ConsultarLote(int lote) {
  const SemNfse antes = RpsSemNfse(lote);
  const std::size_t primeiraMensagem = (FProcessoUser ? FProcessoUser : this)->GetMsgTreeLista()->nodes().size();
  try {
    Param("pNumeroLoteRPS").SetAsInteger(lote);
    DMConsulta consulta =
        FabricaConsultaLote().CriarDPConsulta(static_cast<int>(Param("pCodigoEscrit").GetAsInteger()));
    consulta->SetMsgTreeLista(GetMsgTreeLista());
    GuardarMsgLista(*consulta);
    for (const char* alias : {"pCodigoEscrit", "pNumeroLoteRPS", "pPastaDestino", "pNomeArquivoOrigem"})
      consulta->Param(QString::fromLatin1(alias)).SetAsString(Param(QString::fromLatin1(alias)).GetAsString());
    consulta->SetProcessoUser(FProcessoUser);
    consulta->SetCertSelecionado(FCertificado);
    try {
      consulta->Executar();
    } catch (...) {
      RetornarMsgLista(*consulta);
      throw;
    }
    RetornarMsgLista(*consulta);
    RelatarRpsSemNfse(lote, antes, primeiraMensagem);
  } catch (const Error& e) {
    Relatar(e.mensagem());
  } catch (const std::exception& e) {
    Relatar(QString::fromUtf8(e.what()));
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPConsultarLoteRPSBase",
    .kind = "DP",
    .create = fabrica<TZuliDPConsultarLoteRPSBase>,
    .menus = {{.category = ZuliPkMenu::Arquivos110,
               .caption = "Consultar Lote de RPS",
               .index = 20,
               .modules = {Modulo::Zuli}}},
}};
