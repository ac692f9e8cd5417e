#pragma once
// The prices one client pays for the office's services instead of the
// register's: 0 means none. Typing a price where there was none inserts it
// (previous 0), changing one updates it keeping the loaded price as its
// previous one, and 0 (or Ctrl+Del) deletes it.
#include "ZuliGradeServicoCliente.h"

class TZuliDPServicoDiferenciado : public TZuliGradeServicoCliente {
  Q_OBJECT
 public:
  TZuliDPServicoDiferenciado() = default;

 protected:
  platform::ColumnDef ColunaValor() const override;
  QString TituloPagina() const override { return QStringLiteral("Serviços Diferenciados"); }
  QHash<int, QVariant> CarregarValores(int cliente) override;
  QVariant ValorVazio() const override;
  bool Iguais(const QVariant& a, const QVariant& b) const override;
  QVariant LerValor(const QString& texto) const override;
  void GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) override;
  QString CaptionExcluir() const override { return QStringLiteral("Excluir Serviço Diferenciado"); }
  void DepoisGravar() override;
};
