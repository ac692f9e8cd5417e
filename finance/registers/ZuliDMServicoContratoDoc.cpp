#include "ZuliDMServicoContratoDoc.h"
#include "ZuliChavesMestre.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QFile>
#include <QFileInfo>

using namespace platform;

const RegisterDef& TZuliDMServicoContratoDoc::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATODOC",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;SEQDOC",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              {.name = "SEQDOC", .type = FieldType::SmallInt, .label = "Sequência", .dictionary = "SEQSMALLINT",
               .required = true, .visible = false, .autoIncrement = true},
              {.name = "NOMEARQUIVOBLOB", .type = FieldType::String, .size = 200, .label = "Arquivo",
               .dictionary = "NOMEARQUIVOBLOB", .required = true, .readOnly = true, .control = ControlKind::Edit},
              {.name = "FOTOGRANDE", .type = FieldType::Blob, .label = "Conteúdo", .required = true, .visible = false},
              {.name = "COMENTARIO", .type = FieldType::String, .size = 250, .label = "Comentário",
               .dictionary = "DICSTR250"},
          },
      // One byte of each file is enough to list them.
      .selecao = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.SEQDOC, T_T.NOMEARQUIVOBLOB, "
                 "SUBSTRING(T_T.FOTOGRANDE FROM 1 FOR 1) as FOTOGRANDE, T_T.COMENTARIO",
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.SEQDOC",
      .cadCons = "TZuliDCServicoContratoDoc",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContratoDoc::Definicao() const { return Tabela(); }

void TZuliDMServicoContratoDoc::DataModuleCreate() {
  TnDMClientDataSet::DataModuleCreate();
  SetAutoInsert(false);
}

void TZuliDMServicoContratoDoc::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  CriarToolButton(form, QStringLiteral("actCarregarArquivo"), QStringLiteral("Carregar Arquivo"), -1,
                  [this] { actCarregarArquivo(); });
  CriarToolButton(form, QStringLiteral("actSalvarArquivo"), QStringLiteral("Salvar Arquivo"), -1,
                  [this] { actSalvarArquivo(); });
}

void TZuliDMServicoContratoDoc::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

void TZuliDMServicoContratoDoc::CarregarArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
  const QByteArray conteudo = arquivo.readAll();
  if (conteudo.isEmpty()) throw Error(QStringLiteral("O arquivo %1 está vazio.").arg(caminho));
  nClientDataSet.editarOuIncluir();
  nClientDataSet["NOMEARQUIVOBLOB"].setValue(QFileInfo(caminho).fileName());
  nClientDataSet["FOTOGRANDE"].setValue(conteudo);
}

QByteArray TZuliDMServicoContratoDoc::PegarConteudo() const {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || (ds.isEmpty() && ds.state() == DataSetState::Browse)) return {};
  const Field& conteudo = ds["FOTOGRANDE"];
  UpdateKind kind;
  const bool novo = ds.state() == DataSetState::Insert || (ds.updateStatus(kind) && kind == UpdateKind::Insert);
  if (novo || conteudo.value() != conteudo.loadedValue()) return conteudo.value().toByteArray();
  const QVariant guardado =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOCONTRATODOC"), QStringLiteral("FOTOGRANDE"),
                                      QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and SEQDOC = ?"),
                                      {ds["CODIGOESCRIT"].value(), ds["CODIGOCLIENTE"].value(), ds["SEQDOC"].value()});
  return guardado.toByteArray();
}

void TZuliDMServicoContratoDoc::SalvarArquivo(const QString& caminho) const {
  const QByteArray conteudo = PegarConteudo();
  if (conteudo.isEmpty()) throw Error(QStringLiteral("Não há arquivo para salvar."));
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size())
    throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

void TZuliDMServicoContratoDoc::actCarregarArquivo() {
  const auto caminho = Ndialogs::escolherArquivo(
      {.caption = QStringLiteral("Carregar Arquivo"), .filter = QStringLiteral("Todos os arquivos (*)")});
  if (caminho) CarregarArquivo(*caminho);
}

void TZuliDMServicoContratoDoc::actSalvarArquivo() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  const auto caminho = Ndialogs::escolherArquivo({.caption = QStringLiteral("Salvar Arquivo"),
                                                  .filter = QStringLiteral("Todos os arquivos (*)"),
                                                  .inicial = nClientDataSet["NOMEARQUIVOBLOB"].asString().trimmed(),
                                                  .salvar = true});
  if (caminho) SalvarArquivo(*caminho);
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMServicoContratoDoc", "DM", fabrica<TZuliDMServicoContratoDoc>,
                                                  {.category = ZuliPkMenu::Cadastros01_Clientes20,
                                                   .caption = "Documentos Diversos",
                                                   .index = 35,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));
