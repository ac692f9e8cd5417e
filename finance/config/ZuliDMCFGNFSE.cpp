#include "ZuliDMCFGNFSE.h"
#include "ZuliCfgSegredos.h"
#include "ZuliPkMenus.h"

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QFile>
#include <QFileInfo>

using namespace platform;
using zuli::CifrarSegredosConfiguracao;

namespace {

constexpr qint64 TamanhoMaximoCertificado = 1024 * 1024;

int EscritorioSelecao() {
  const QVariant v = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
  bool ok = false;
  const int codigo = v.toString().trimmed().toInt(&ok);
  return ok ? codigo : 0;
}

int SistemaDaSelecao() {
  const int escrit = EscritorioSelecao();
  return escrit > 0 ? PegarSistemaNFSeEscritorio(escrit) : 0;
}

}  // namespace

const RegisterDef& TZuliDMCFGNFSE::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CFGNFSE",
      .chave = "CODIGOCFGNFSE",
      .campos =
          {
              {.name = "CODIGOCFGNFSE", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOCFGNFSE",
               .required = true, .rangeMin = 1, .rangeMax = 9999, .rangeMessage = "Código inválido!",
               .autoIncrement = true},
              {.name = "DESCRICAO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
              {.name = "TIPOAMBIENTE", .type = FieldType::String, .size = 1, .label = "Tipo Ambiente",
               .required = true, .defaultValue = QStringLiteral("1"),
               .pickList = "Produção=1;Homologação (Testes)=2", .control = ControlKind::Combo},
              {.name = "SENHA", .type = FieldType::String, .size = 20, .label = "Senha Web Service",
               .enabled = false, .encrypted = true},
              // Room beyond the 4000 typed characters for the enciphered secrets.
              {.name = "CONFIGURACOES", .type = FieldType::String, .size = 8000, .label = "Configurações",
               .control = ControlKind::Memo, .maxLength = 4000},
              {.name = "CERTCONTEUDO", .type = FieldType::Memo, .label = "Certificado Digital",
               .enabled = false, .visible = false, .groupCaption = "Integração API", .encrypted = true},
              {.name = "CERTSENHA", .type = FieldType::String, .size = 50, .label = "Senha Certificado",
               .enabled = false, .groupCaption = "Integração API", .encrypted = true},
              {.name = "FOTOGRANDE", .type = FieldType::Blob, .visible = false, .inInsert = false},
          },
      .ordem = "T_T.CODIGOCFGNFSE",
      .cadCons = "TZuliDCCFGNFSE",
  };
  // clang-format on
  return def;
}

QString TZuliDMCFGNFSE::PegarEstruturaDefaultConfiguracoes() {
  switch (SistemaDaSelecao()) {
    case 2:
      return QStringLiteral(
          "EnvioLote=<urlEnvioLote>\r\nConsultaSituacao=<urlConsultaSituacao>\r\n"
          "ConsultaLoteRPS=<urlConsultaLoteRPS>\r\nCancelarNfseEnvio=<urlCancelarNfseEnvio>");
    case 3:
    case 6:
    case 7:
      return QStringLiteral("URLAmbiente=<urlAmbiente>");
    default:
      return {};
  }
}

void TZuliDMCFGNFSE::AntesConfigurar(QObject* form) {
  TnDMClientDataSet::AntesConfigurar(form);
  // The system, and so the fields to fill, comes from the office.
  if (EscritorioSelecao() == 0) TnSelecao::GetInstance().ShowSelecionar({QStringLiteral("CodigoEscrit")});
}

void TZuliDMCFGNFSE::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  ConfigurarCertificado();
  CriarToolButton(form, QStringLiteral("actCarregarCertificado"), QStringLiteral("Carregar Certificado"), -1, [this] {
    if (!EdEnabledField(nClientDataSet["CERTCONTEUDO"])) {
      Ndialogs::nMessageDlg(QStringLiteral("O sistema de NFS-e do escritório não usa certificado digital."),
                            DlgKind::Information, {QStringLiteral("OK")});
      return;
    }
    const auto arquivo = Ndialogs::escolherArquivo({.caption = QStringLiteral("Certificado Digital"),
                                                    .filter = QStringLiteral("Certificados (*.pfx *.p12);;Todos (*)")});
    if (arquivo) CarregarCertificado(*arquivo);
  });
}

void TZuliDMCFGNFSE::ConfigurarCertificado() {
  const bool usa = CapacidadesNFSe(SistemaDaSelecao()).usaCertificado();
  for (const char* nome : {"CERTCONTEUDO", "CERTSENHA"}) {
    EdEnabledField(nClientDataSet[nome], usa);
    EdRequiredField(nClientDataSet[nome], usa);
  }
}

void TZuliDMCFGNFSE::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  if (!campo || campo->name().compare(QLatin1String("SENHA"), Qt::CaseInsensitive) == 0)
    EdEnabledField(nClientDataSet["SENHA"], CapacidadesNFSe(SistemaDaSelecao()).usaSenha());
}

void TZuliDMCFGNFSE::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  nClientDataSet["CONFIGURACOES"].setValue(PegarEstruturaDefaultConfiguracoes());
}

void TZuliDMCFGNFSE::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  Field& cfg = nClientDataSet["CONFIGURACOES"];
  if (cfg.asString().trimmed().isEmpty()) {
    const QString padrao = PegarEstruturaDefaultConfiguracoes();
    if (!padrao.isEmpty()) cfg.setValue(padrao);
  }
}

void TZuliDMCFGNFSE::CarregarCertificado(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EnField(
        QStringLiteral("CERTCONTEUDO"),
        QStringLiteral("Não foi possível ler o arquivo do certificado: %1.").arg(QFileInfo(arquivo).fileName()));
  if (f.size() == 0 || f.size() > TamanhoMaximoCertificado)
    throw EnField(
        QStringLiteral("CERTCONTEUDO"),
        QStringLiteral("O arquivo %1 não é um certificado digital válido.").arg(QFileInfo(arquivo).fileName()));
  const QByteArray bytes = f.readAll();
  nClientDataSet.editarOuIncluir();
  nClientDataSet["CERTCONTEUDO"].setValue(Nutil::CodificarBase64(bytes));
}

void TZuliDMCFGNFSE::nClientDataSetBeforePost() {
  Field& cfg = nClientDataSet["CONFIGURACOES"];
  // Tokens and passwords typed in the keyed text are kept enciphered as well.
  if (!cfg.isNull()) {
    const QString cifrado = CifrarSegredosConfiguracao(cfg.asString());
    if (cifrado != cfg.asString()) cfg.setValue(cifrado);
  }
  const Field& cert = nClientDataSet["CERTCONTEUDO"];
  const QVariant antigo = nClientDataSet.state() == DataSetState::Insert ? QVariant() : cert.oldValue();
  const bool mudou = antigo.isNull() != cert.isNull() || (!cert.isNull() && antigo.toString() != cert.asString());
  const int escrit = EscritorioSelecao();
  if (mudou && escrit > 0) {
    // The gateway must register the new certificate again; this never stops the save.
    try {
      TransactionGuard guarda;
      nDMSQLDataSet().executar(
          QStringLiteral("update ESCRITORIOAPITERCEIROS set IDCERTIFICADO = null where CODIGOESCRIT = ?"), {escrit});
      guarda.commit();
    } catch (const std::exception&) {
    }
  }
  TnDMClientDataSet::nClientDataSetBeforePost();
}

static const ClassRegistrar registro({
    .name = "TZuliDMCFGNFSE",
    .kind = "DM",
    .create = fabrica<TZuliDMCFGNFSE>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_NFSe30,
               .caption = "Configuração de Sistema NFSe",
               .index = 5,
               .modules = {Modulo::Zuli}}},
});
