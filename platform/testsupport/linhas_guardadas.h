#pragma once
// Rows of tables a test suite starts from, put back before each of its tests.
#include <platform/db.h>

#include <QHash>
#include <QStringList>
#include <vector>

namespace platform::test {

// Rows of tables as the running test suite first met them (after its own
// SetUpTestSuite), written back where a later test of the suite finds them
// changed: Restaurar() at each set-up first records the rows not met yet,
// then updates every recorded row that differs. Rows the tests added stay,
// rows they deleted stay deleted; computed columns are left out.
class LinhasGuardadas {
 public:
  explicit LinhasGuardadas(QStringList tabelas) : FNomes(std::move(tabelas)) {}
  void Restaurar(TnDMConexao& con);

 private:
  struct Tabela {
    QString nome;
    QStringList colunas;
    QList<int> chave;  // positions in colunas
    QHash<QString, QVariantList> linhas;
  };
  QStringList FNomes;
  QString FSuite;
  std::vector<Tabela> FTabelas;
};

}  // namespace platform::test
