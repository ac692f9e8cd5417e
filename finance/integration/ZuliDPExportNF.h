#pragma once
// "Exportar Notas Fiscais": a period's invoices of the chosen offices, with
// their items, taxes, receivables and the reference tables they need, copied
// into another Firebird database in one transaction of the destination.
#include <platform/process.h>

#include <QDate>
#include <functional>

class TZuliDPExportNF : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  QString PegarTituloForm() const override { return QStringLiteral("Exportar Notas Fiscais"); }

  // The value list handed to the copier.
  static QStringList ListaValores();
  // Called after each step (1 to 15) has run or been skipped.
  std::function<void(int passo)> AoPasso;

 private:
  QString FCodigoEscrit, FArquivo, FUsuario, FSenha;
  QDate FDataInicial, FDataFinal;
  int FBanco = 0;
};
