#pragma once
// Makes room for the offices among the person codes up to 9999: when fewer
// are free than there are offices, the user names as many clients up to 9999
// as are missing, and each moves to the first free code from 10000 on, all in
// one transaction; the moves are appended to the finance integration log
// after the commit.
#include <platform/process.h>

#include <QStringList>

class TZuliDPEscritorioCliente : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPEscritorioCliente();
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmEscritorioCliente"); }

  // How many clients must leave the codes up to 9999; 0 when the offices fit.
  static int ClientesNecessarios();
  // The text that asks for them.
  static QString MensagemInforme(int quantidade);
  // The rows as typed (one code per row, "" for an empty row); the headless
  // run reads them from pArquivo, one per line.
  QStringList FClientes;

 private:
  // The rows checked: every row filled, each at most 9999, none repeated.
  QList<qint64> ClientesValidados(int quantidade) const;
  void TransferirClientes(const QList<qint64>& clientes);
};
