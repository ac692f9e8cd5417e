#pragma once
// Clients of the fiscal records (CLIENTE), one per federal number. A
// client's code is the code of its finance person (PESSOAFINANCEIRO): a new
// client gets its own, with the person of the fiscal records behind it.
#include <platform/db.h>
#include <platform/register.h>

#include <QSet>

#include <optional>

class THiroDMCliente : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMCliente(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
  bool DMAutoIncrementarCheck(platform::Field& campo) override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  bool TemPessoasFinanceiras();
  bool PodeSerPessoaFinanceira(const QVariant& codigo);
  qint64 ProximaPessoa(platform::TnDMConexao& con);
  // What a file's run read once: whether there are finance persons and their
  // codes (with those its rows wrote; empty when unread).
  struct DoLote {
    quint64 lote = 0;
    std::optional<bool> temPessoas;
    bool codigosLidos = false;
    std::optional<QSet<qint64>> codigos;
    // The person codes the file's rows take.
    platform::CodigosReservados pessoas{64};
  };
  DoLote& doLote();
  DoLote FDoLote;
  // The finance person the last check read for a file's row: its code and,
  // when it exists, its person.
  struct PessoaLida {
    QVariant codigo;
    std::optional<int> pessoa;
  };
  std::optional<PessoaLida> FPessoaLida;
};
