#include <platform/arquivo_seguro.h>
#include <platform/dialogs.h>
#include <platform/documentos.h>
#include <platform/error.h>
#include <platform/formvisual.h>

#include <QFile>
#include <QFileInfo>

namespace platform {

void TnDMDocumentosArquivo::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  CriarToolButton(form, QStringLiteral("actCarregarArquivo"), QStringLiteral("Carregar Arquivo"), -1,
                  [this] { actCarregarArquivo(); });
  CriarToolButton(form, QStringLiteral("actSalvarArquivo"), QStringLiteral("Salvar Arquivo"), -1,
                  [this] { actSalvarArquivo(); });
}

void TnDMDocumentosArquivo::CarregarArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
  const QByteArray conteudo = arquivo.readAll();
  if (conteudo.isEmpty()) throw Error(QStringLiteral("O arquivo %1 está vazio.").arg(caminho));
  nClientDataSet.editarOuIncluir();
  Field& nome = nClientDataSet[QStringLiteral("NOMEARQUIVOBLOB")];
  QString texto = QFileInfo(caminho).fileName();
  if (nome.def().size > 0) texto = texto.left(nome.def().size);
  nome.setValue(texto);
  nClientDataSet[QStringLiteral("FOTOGRANDE")].setValue(conteudo);
}

QByteArray TnDMDocumentosArquivo::PegarConteudo() const {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || (ds.isEmpty() && ds.state() == DataSetState::Browse)) return {};
  const Field& conteudo = ds[QStringLiteral("FOTOGRANDE")];
  UpdateKind kind;
  const bool novo = ds.state() == DataSetState::Insert || (ds.updateStatus(kind) && kind == UpdateKind::Insert);
  if (novo || conteudo.value() != conteudo.loadedValue()) return conteudo.value().toByteArray();
  QStringList condicao;
  QVariantList valores;
  for (const QString& coluna : ChavePrimaria().split(u';', Qt::SkipEmptyParts)) {
    condicao << coluna + QStringLiteral(" = ?");
    valores << ds[coluna].value();
  }
  return nDMSQLDataSet()
      .PegarValorCampo(Definicao().tabela, QStringLiteral("FOTOGRANDE"), condicao.join(QStringLiteral(" and ")),
                       valores)
      .toByteArray();
}

void TnDMDocumentosArquivo::SalvarArquivo(const QString& caminho) const {
  const QByteArray conteudo = PegarConteudo();
  if (conteudo.isEmpty()) throw Error(QStringLiteral("Não há arquivo para salvar."));
  ArquivoSeguro::Gravar(caminho, conteudo);
}

void TnDMDocumentosArquivo::actCarregarArquivo() {
  const auto caminho = Ndialogs::escolherArquivo(
      {.caption = QStringLiteral("Carregar Arquivo"), .filter = QStringLiteral("Todos os arquivos (*)")});
  if (caminho) CarregarArquivo(*caminho);
}

void TnDMDocumentosArquivo::actSalvarArquivo() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  const auto caminho =
      Ndialogs::escolherArquivo({.caption = QStringLiteral("Salvar Arquivo"),
                                 .filter = QStringLiteral("Todos os arquivos (*)"),
                                 .inicial = nClientDataSet[QStringLiteral("NOMEARQUIVOBLOB")].asString().trimmed(),
                                 .salvar = true});
  if (caminho) SalvarArquivo(*caminho);
}

}  // namespace platform
