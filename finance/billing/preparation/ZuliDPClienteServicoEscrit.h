#pragma once
// The services blocked for one client: "Sim" blocks the pair (a row of
// CLIENTESERVICOESCRIT), "Não" frees it. Enter, S, N, a double click and the
// three mark commands change the marks; only the changed ones are written.
#include "ZuliGradeServicoCliente.h"

class TZuliDPClienteServicoEscrit : public TZuliGradeServicoCliente {
  Q_OBJECT
 public:
  TZuliDPClienteServicoEscrit() = default;

  void DataModuleCreate() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

  enum class Marca { Inverter, Sim, Nao };
  void MarcarTodas(Marca marca);

 protected:
  platform::ColumnDef ColunaValor() const override;
  QString TituloPagina() const override { return QStringLiteral("Configuração dos Serviços"); }
  QHash<int, QVariant> CarregarValores(int cliente) override;
  QVariant ValorVazio() const override { return 0; }
  bool Iguais(const QVariant& a, const QVariant& b) const override { return a.toInt() == b.toInt(); }
  QVariant LerValor(const QString& texto) const override;
  void GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) override;

 private:
  void Marcar(int valor);
};
