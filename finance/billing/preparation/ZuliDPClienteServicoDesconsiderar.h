#pragma once
// The quantity of each office service that one client's usage counts lose
// before they are billed: 0 means none (no row). A whole number; typing one
// where there was none inserts it, changing it updates it, 0 or Ctrl+Del
// deletes it.
#include "ZuliGradeServicoCliente.h"

class TZuliDPClienteServicoDesconsiderar : public TZuliGradeServicoCliente {
  Q_OBJECT
 public:
  TZuliDPClienteServicoDesconsiderar() = default;

 protected:
  platform::ColumnDef ColunaValor() const override;
  QString TituloPagina() const override { return QStringLiteral("Quantidades Serviços Desconsiderar"); }
  QHash<int, QVariant> CarregarValores(int cliente) override;
  QVariant ValorVazio() const override { return 0; }
  bool Iguais(const QVariant& a, const QVariant& b) const override { return a.toLongLong() == b.toLongLong(); }
  QVariant LerValor(const QString& texto) const override;
  void GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) override;
  QString CaptionExcluir() const override { return QStringLiteral("Zerar Quantidade a Desconsiderar"); }
  void DepoisGravar() override;
};
